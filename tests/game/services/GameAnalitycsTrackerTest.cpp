/*
 * Checks the tracker that sends purchase and ad events to the analytics service and times how long
 * an ad placement has been waiting. The fixture brings a tracker through its first frame, and
 * tests then read the events it queued on disk and the service's keyed timers. One placement is
 * timed at a time: starting another replaces it, pausing the application holds it, and sending a
 * timed event ends it. The last two tests set up their own engine, one delivering to a local
 * collector and one with an address that is refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/analytics/GameAnalytics.h"
#include "engine/core/GameObject.h"
#include "game/services/GameAnalitycsTracker.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::AdAction;
using engine::AdError;
using engine::AdType;
using engine::testing::LogCapture;
using engine::testing::QueuedEvents;
using engine::testing::TestEngine;
using AdEvent = GameAnalitycsTracker::AdEventProperties;

constexpr const char* kNotInitialized = "GAME_ANALITYCS ERROR -> GAME_ANALITYCS IS NOT INITIALIZED";

// Carries an error value although its flag is false, so a test can tell that the reason is left
// out because of the flag.
const AdEvent kRewardShown{AdAction::Show, AdType::RewardedVideo, "mediation", "double_reward",
                           false,          AdError::NoFill};

// A tracker that has been through its first frame; quarter-second frames make times exact.
class GameAnalitycsTrackerTest : public ::testing::Test {
 protected:
  // Both parameters have defaults because the test framework builds the fixture without arguments;
  // derived fixtures pass their own values.
  explicit GameAnalitycsTrackerTest(bool manualInitialization = false,
                                    std::map<std::string, std::string> settings = {{"headless",
                                                                                    "1"}})
      : game_({.frameSeconds = 0.25, .settings = std::move(settings)}) {
    engine::GameObject& holder = engine::GameObject::Create("GameAnalitycsTracker");
    // The flag has to be set before the component wakes, so the holder stays inactive until then.
    // Otherwise the tracker would initialise itself before a manual test could prevent it.
    holder.SetActive(false);
    tracker_ = &holder.AddComponent<GameAnalitycsTracker>();
    tracker_->manualInitialization = manualInitialization;
    holder.SetActive(true);
    game_.Frame();
  }

  // What the tracker queued, without the session's own start.
  std::vector<nlohmann::json> Queued() const {
    std::vector<nlohmann::json> events;
    // The session's own start is in the category "user" and is dropped, so the counts in the tests
    // cover the tracker's events. An event with no category is kept.
    for (const nlohmann::json& event :
         QueuedEvents(game_.dataDir() / engine::kGameAnalyticsQueueFile))
      if (event.value("category", "") != "user") events.push_back(event);
    return events;
  }
  const engine::KeyedTimers& Timers() const { return engine::GameAnalytics::Instance().timers(); }

  TestEngine game_;
  // Not owned: the component belongs to its game object and is valid while the engine above lives.
  GameAnalitycsTracker* tracker_ = nullptr;
};

class ManualGameAnalitycsTrackerTest : public GameAnalitycsTrackerTest {
 protected:
  ManualGameAnalitycsTrackerTest() : GameAnalitycsTrackerTest(true) {}
};

TEST_F(ManualGameAnalitycsTrackerTest,
       WithoutInitialisationEveryEventWritesOneLineAndSendsNothing) {
  // Timing may begin before initialisation; the elapsed time asked for below is still 0 until the
  // service is ready.
  tracker_->StartTrakingTime("double_reward");
  const std::vector<std::pair<std::string, std::function<void()>>> operations = {
      {"SendBusinessEvent",
       [&] {
         tracker_->SendBusinessEvent({"USD", 199, "boost", "dynamite_pack", "shop"});
       }},
      {"SendAdEvent", [&] { tracker_->SendAdEvent(kRewardShown); }},
      {"SendAdEventWithTimeTracking", [&] { tracker_->SendAdEventWithTimeTracking(kRewardShown); }},
      {"GetElapsedTime", [&] { EXPECT_EQ(tracker_->GetElapsedTime(), 0); }},
  };
  for (const auto& [name, operation] : operations) {
    // A fresh capture for each operation, so the comparison demands exactly one line from each.
    // The timed send must not add a second line for the elapsed time it would need.
    LogCapture log;
    operation();
    EXPECT_EQ(log.lines(), std::vector<std::string>{kNotInitialized}) << name;
  }
  EXPECT_TRUE(Queued().empty());
  // A refused timed send leaves the timer running, whereas one that succeeds ends it.
  EXPECT_TRUE(Timers().Contains("double_reward")) << "the placement stays timed";

  tracker_->InitializeGameAnalitycs();
  EXPECT_TRUE(tracker_->Initialized());
  // No frame has run since the timer was started, so the two here account for the whole time: 2 x
  // 0.25 s = 500 ms.
  game_.RunFrames(2);
  EXPECT_EQ(tracker_->GetElapsedTime(), 500) << "timed since before initialisation";
}

TEST_F(GameAnalitycsTrackerTest, AdEventsCarryTheReasonOnlyWhenTheyAreErrors) {
  ASSERT_TRUE(tracker_->Initialized());
  tracker_->SendBusinessEvent({"USD", 199, "boost", "dynamite_pack", "shop"});
  tracker_->SendAdEvent(kRewardShown);
  tracker_->SendAdEvent({AdAction::FailedShow, AdType::Interstitial, "mediation",
                         "level_failed_interstitial", true, AdError::NoFill});
  const std::vector<nlohmann::json> queued = Queued();
  // Checked as an assertion because the lines below index the three events in the order they were
  // sent.
  ASSERT_EQ(queued.size(), 3u);
  EXPECT_EQ(queued[0]["category"], "business");
  EXPECT_EQ(queued[0]["amount"], 199);
  // The item type and item id are joined with a colon.
  EXPECT_EQ(queued[0]["event_id"], "boost:dynamite_pack");
  EXPECT_EQ(queued[1]["ad_action"], "show");
  EXPECT_FALSE(queued[1].contains("ad_fail_show_reason"));
  EXPECT_FALSE(queued[1].contains("ad_duration"));
  EXPECT_EQ(queued[2]["ad_action"], "failed_show");
  EXPECT_EQ(queued[2]["ad_placement"], "level_failed_interstitial");
  EXPECT_EQ(queued[2]["ad_fail_show_reason"], "no_fill");
}

TEST_F(GameAnalitycsTrackerTest, WithNoPlacementTheElapsedTimeIsZeroAndNoTimerIsTouched) {
  // A timer the tracker did not start. Pausing and resuming the application must leave it as it
  // was, and must not create a timer under an empty name when no placement is set.
  engine::GameAnalytics::Instance().StartTimer("unrelated");
  EXPECT_EQ(tracker_->GetElapsedTime(), 0);
  game_.engine().SetApplicationPaused(true);
  EXPECT_FALSE(Timers().IsPaused("unrelated"));
  EXPECT_FALSE(Timers().Contains(""));
  game_.engine().SetApplicationPaused(false);
  EXPECT_TRUE(Timers().Contains("unrelated"));
}

TEST_F(GameAnalitycsTrackerTest, ANewPlacementReplacesTheTimedOneAndTheEventReportsItsTime) {
  tracker_->StartTrakingTime("double_reward");
  game_.RunFrames(4);
  tracker_->StartTrakingTime("free_money_reward");
  EXPECT_FALSE(Timers().Contains("double_reward")) << "the first timer was stopped";
  // The second placement runs for 8 x 0.25 s = 2000 ms. Had the first timer been carried on, its 4
  // frames would make it 3000 ms.
  game_.RunFrames(8);
  // The event names a different placement from the one being timed: the duration comes from the
  // running timer, the name from the event. The flag is true here, yet a timed event carries its
  // duration and no failure reason.
  tracker_->SendAdEventWithTimeTracking({AdAction::RewardReceived, AdType::RewardedVideo,
                                         "mediation", "double_reward", true, AdError::Offline});

  const std::vector<nlohmann::json> queued = Queued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0]["ad_duration"], 2000) << "the second placement's time";
  EXPECT_EQ(queued[0]["ad_placement"], "double_reward") << "the event's own placement is kept";
  EXPECT_FALSE(queued[0].contains("ad_fail_show_reason"));
  EXPECT_FALSE(Timers().Contains("free_money_reward"));
  EXPECT_EQ(tracker_->GetElapsedTime(), 0) << "nothing is timed any more";
}

TEST_F(GameAnalitycsTrackerTest, TimeWhileTheApplicationIsPausedDoesNotCount) {
  tracker_->StartTrakingTime("double_reward");
  game_.RunFrames(4);
  game_.engine().SetApplicationPaused(true);
  EXPECT_TRUE(Timers().IsPaused("double_reward"));
  // Twelve paused frames are 3 s that must not count. The 4 before and 2 after give 6 x 0.25 s =
  // 1500 ms; counting the pause would give 4500.
  game_.RunFrames(12);
  game_.engine().SetApplicationPaused(false);
  game_.RunFrames(2);
  EXPECT_EQ(tracker_->GetElapsedTime(), 1500);
}

// The tracker's events as the collector takes them: signed, compressed, after the session's
// init, with the fields of their category.
TEST(GameAnalitycsTrackerSetupTest, BusinessAndAdEventsReachTheCollectorWithTheirFields) {
  // Declared before the engine so that it is destroyed after it and can still be reached while the
  // engine shuts down. The key pair must match the one in the settings for the signatures to be
  // accepted.
  engine::testing::GameAnalyticsTestServer server("tracker-game-key", "tracker-secret");
  std::map<std::string, std::string> settings = engine::testing::DeliverySettings("");
  settings["game_analytics_url"] = server.url();
  settings["game_analytics_key"] = "tracker-game-key";
  settings["game_analytics_secret"] = "tracker-secret";
  TestEngine game({.settings = settings});
  GameAnalitycsTracker& tracker =
      engine::GameObject::Create("tracker").AddComponent<GameAnalitycsTracker>();
  game.Frame();
  ASSERT_TRUE(tracker.Initialized());
  tracker.SendBusinessEvent({"USD", 199, "boost", "dynamite_pack", "shop"});
  tracker.StartTrakingTime("double_reward");
  game.RunFor(1.5);
  tracker.SendAdEventWithTimeTracking({AdAction::RewardReceived, AdType::RewardedVideo, "mediation",
                                       "double_reward", false, AdError::Undefined});
  // Delivery takes an unknown number of frames, so the game is stepped until three events have
  // arrived: the two sent above and the session's own start.
  ASSERT_TRUE(engine::testing::RunUntil(game, [&] { return server.accepted().size() == 3; }));

  EXPECT_TRUE(server.refusals().empty());
  const nlohmann::json business = server.accepted("business").at(0);
  EXPECT_EQ(business["event_id"], "boost:dynamite_pack");
  EXPECT_EQ(business["amount"], 199);
  EXPECT_EQ(business["currency"], "USD");
  EXPECT_EQ(business["cart_type"], "shop");
  EXPECT_EQ(business["transaction_num"], 1);
  const nlohmann::json ad = server.accepted("ads").at(0);
  EXPECT_EQ(ad["ad_action"], "reward_received");
  EXPECT_EQ(ad["ad_type"], "rewarded_video");
  EXPECT_EQ(ad["ad_sdk_name"], "mediation");
  EXPECT_EQ(ad["ad_placement"], "double_reward");
  // A lower bound, as this engine does not use the fixture's quarter-second frames.
  EXPECT_GE(ad["ad_duration"].get<std::int64_t>(), 1500);
  EXPECT_FALSE(ad.contains("ad_fail_show_reason"));
}

TEST(GameAnalitycsTrackerSetupTest, AFailedInitialisationIsReported) {
  // Outlives the engine in the inner scope, so the check at the end covers errors written during
  // shutdown as well and still expects just the one.
  LogCapture log;
  {
    TestEngine game({.settings = {{"headless", "1"}, {"game_analytics_url", "ftp://host/events"}}});
    GameAnalitycsTracker& tracker =
        engine::GameObject::Create("tracker").AddComponent<GameAnalitycsTracker>();
    game.Frame();
    EXPECT_FALSE(tracker.Initialized());
  }
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "GAME_ANALITYCS ERROR -> InitializeGameAnalitycs() -> the server "
                              "address is not an http:// or https:// address"});
}

}  // namespace
}  // namespace game
