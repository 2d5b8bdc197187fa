/*
 * Runs the analytics helper inside a test engine and checks the events it leaves in the client's
 * queue and the session count it keeps in the preference store. CreateHelper brings the shared
 * client up before adding the helper; the next frame then runs the helper's start-up, which sends
 * its session events. The fixture does both in its constructor, so that Sent can report just what
 * one later call added. The separate tests vary the conditions: a second run on the same data, a
 * session already reported, a helper not yet started, a client without a key, and two helpers at
 * once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/store/StoreService.h"
#include "game/services/AmplitudeHelper.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/game/services/SessionEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::testing::QueuedEvents;
using engine::testing::TestEngine;
using testing::ExpectFirstSession;
using testing::GameEvents;

// The helper's key is the scene's to give; here the shared client is initialised beforehand,
// as the tracker in the boot scene does.
AmplitudeHelper& CreateHelper() {
  // Initialize returns an error text, and an empty string stands for success. A second call with
  // the same key must succeed too, since one test creates two helpers this way.
  EXPECT_EQ(engine::ProductAnalytics::Instance().Initialize("tracker-key"), "");
  return engine::GameObject::Create("AmplitudeHelper").AddComponent<AmplitudeHelper>();
}

// A helper that has been through its start-up, with the session events it sent left out.
class AmplitudeHelperCatalogueTest : public ::testing::Test {
 protected:
  // The frame runs the helper's start-up, so its session events are already queued when a test
  // body begins.
  AmplitudeHelperCatalogueTest() : helper_(CreateHelper()) { game_.Frame(); }

  // The events sent by `operation`.
  std::vector<nlohmann::json> Sent(const std::function<void(AmplitudeHelper&)>& operation) {
    // The count must be taken before the operation runs, as it marks where the new events begin.
    const std::size_t before = GameEvents(game_).size();
    operation(helper_);
    std::vector<nlohmann::json> events = GameEvents(game_);
    // Dropping the first `before` entries works because new events are appended: with 2 session
    // events queued and 1 sent by the operation, 3 are read and the last one is returned.
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
    return events;
  }

  // Declared before helper_ because members are built in declaration order, and CreateHelper needs
  // a running engine.
  TestEngine game_;
  AmplitudeHelper& helper_;
};

// Table test over the helper's event methods. All cases share one helper and one growing queue, so
// each is judged by what it adds and not by the queue's total.
TEST_F(AmplitudeHelperCatalogueTest, EachCatalogueOperationSendsItsEvent) {
  struct Case {
    std::function<void(AmplitudeHelper&)> operation;
    std::string event;
    // nullopt demands that the event has no "event_properties" key at all; an empty object would
    // fail the case.
    std::optional<nlohmann::json> properties;
  };
  // Numbered events carry their number twice, in the name and as a property: TutorialNStarted(2)
  // gives "tutorial_2_started" with number 2. The part events use different values for level and
  // part, 7 and 3, so swapped arguments would show.
  const std::vector<Case> cases = {
      {[](AmplitudeHelper& h) { h.TutorialStarted(); }, "tutorial_started", std::nullopt},
      {[](AmplitudeHelper& h) { h.TutorialNStarted(2); }, "tutorial_2_started",
       nlohmann::json{{"number", 2}}},
      {[](AmplitudeHelper& h) { h.TutorialNCompleted(12); }, "tutorial_12_completed",
       nlohmann::json{{"number", 12}}},
      {[](AmplitudeHelper& h) { h.TutorialCompleted(); }, "tutorial_completed", std::nullopt},
      {[](AmplitudeHelper& h) { h.LevelStarted(4); }, "level_started",
       nlohmann::json{{"level_id", 4}}},
      {[](AmplitudeHelper& h) { h.LevelCompleted(4); }, "level_completed",
       nlohmann::json{{"level_id", 4}}},
      {[](AmplitudeHelper& h) { h.LevelFailed(4); }, "level_failed",
       nlohmann::json{{"level_id", 4}}},
      {[](AmplitudeHelper& h) { h.LevelRestart(4); }, "level_restart",
       nlohmann::json{{"level_id", 4}}},
      {[](AmplitudeHelper& h) { h.LevelPartNStarted(7, 3); }, "level_part_3_started",
       nlohmann::json{{"level_id", 7}, {"number", 3}}},
      {[](AmplitudeHelper& h) { h.LevelPartNFinished(7, 3); }, "level_part_3_finished",
       nlohmann::json{{"level_id", 7}, {"number", 3}}},
      {[](AmplitudeHelper& h) { h.UsedBooster(5); }, "used_booster",
       nlohmann::json{{"level_id", 5}}},
      {[](AmplitudeHelper& h) { h.InterstitialStarted("level_complete_interstitial"); },
       "interstitial_started", nlohmann::json{{"placement", "level_complete_interstitial"}}},
      {[](AmplitudeHelper& h) { h.InterstitialComplete("level_failed_interstitial"); },
       "interstitial_complete", nlohmann::json{{"placement", "level_failed_interstitial"}}},
      {[](AmplitudeHelper& h) { h.RewardedStarted("double_reward"); }, "rewarded_started",
       nlohmann::json{{"placement", "double_reward"}}},
      {[](AmplitudeHelper& h) { h.RewardedComplete("free_money_reward"); }, "rewarded_complete",
       nlohmann::json{{"placement", "free_money_reward"}}},
      {[](AmplitudeHelper& h) { h.BannerStarted(); }, "banner_started", std::nullopt},
      {[](AmplitudeHelper& h) { h.BannerCompleted(); }, "banner_completed", std::nullopt},
      {[](AmplitudeHelper& h) { h.PurchaseSuccess(); }, "purchase_success", std::nullopt},
      {[](AmplitudeHelper& h) { h.PurchaseInappSuccess(); }, "purchase_inapp_success",
       std::nullopt},
      {[](AmplitudeHelper& h) { h.PurchaseSubscriptionSuccess(); }, "purchase_subscription_success",
       std::nullopt},
      {[](AmplitudeHelper& h) { h.SubscriptionShow(); }, "subscription_show", std::nullopt},
      {[](AmplitudeHelper& h) {
         h.SendEvent("custom", {{"a", 1}, {"b", "x"}});
       },
       "custom", nlohmann::json{{"a", 1}, {"b", "x"}}},
  };
  for (const Case& c : cases) {
    const std::vector<nlohmann::json> sent = Sent(c.operation);
    // Fatal on purpose: sent[0] below would be out of range if nothing was sent.
    ASSERT_EQ(sent.size(), 1u) << c.event;
    EXPECT_EQ(sent[0]["event_type"], c.event);
    if (c.properties)
      EXPECT_EQ(sent[0]["event_properties"], *c.properties) << c.event;
    else
      EXPECT_FALSE(sent[0].contains("event_properties")) << c.event;
  }
}

TEST(AmplitudeHelperTest, CountsItsOwnSessionsInThePreferenceStore) {
  engine::testing::TempDir data;
  {
    // The inner scope ends the first run before a second engine opens the same data directory;
    // only what was written there carries over.
    TestEngine game({.dataDir = data.path()});
    CreateHelper();
    game.Frame();
    ExpectFirstSession(GameEvents(game));
    EXPECT_EQ(engine::CurrentPreferenceStore().Find("session_count"), 1);
  }
  TestEngine game({.dataDir = data.path()});
  // The first run's events are still in the queue file, so their number is taken before the new
  // helper starts and passed to GameEvents as the count to skip.
  const std::size_t firstRun =
      QueuedEvents(game.dataDir() / engine::kProductAnalyticsQueueFile).size();
  CreateHelper();
  game.Frame();
  const std::vector<nlohmann::json> events = GameEvents(game, firstRun);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["event_type"], "session_start");
  // The event carries the count as it stood before this session was added: the first run left 1,
  // the second sends 1 and then stores 2.
  EXPECT_EQ(events[0]["event_properties"]["session_count"], 1);
  EXPECT_EQ(engine::CurrentPreferenceStore().Find("session_count"), 2);
}

// The boot scene's tracker reported this session to the client already: the service hears of it
// once, and the helper's own counter still counts it.
TEST(AmplitudeHelperTest, ASessionReportedAlreadyIsCountedButNotSentAgain) {
  TestEngine game;
  // The session report can be claimed once. Taking it here plays the tracker's part, so the helper
  // finds it gone at its start-up.
  ASSERT_TRUE(engine::ProductAnalytics::Instance().TakeSessionReport());
  CreateHelper();
  game.Frame();
  EXPECT_TRUE(GameEvents(game).empty());
  EXPECT_EQ(engine::CurrentPreferenceStore().Find("session_count"), 1);
}

TEST(AmplitudeHelperTest, BeforeItsStartUpItSendsAndLogsNothing) {
  TestEngine game;
  EXPECT_EQ(engine::ProductAnalytics::Instance().Initialize("tracker-key"), "");
  // Created by the scene but not yet enabled: its start-up waits for the first enable.
  engine::GameObject& holder = engine::GameObject::Create("AmplitudeHelper");
  // The order matters. The holder is inactive while the component is added and disabled, so
  // activating it afterwards creates the helper without running its start-up.
  holder.SetActive(false);
  AmplitudeHelper& helper = holder.AddComponent<AmplitudeHelper>();
  helper.enabled(false);
  holder.SetActive(true);
  // The instance is known as soon as the helper is created, before its start-up has run.
  ASSERT_EQ(AmplitudeHelper::Inctance(), &helper) << "created";
  engine::testing::LogCapture log;
  // The client is initialised here, so the silence comes from the helper itself: before its
  // start-up it drops calls without passing them on.
  helper.TutorialStarted();
  helper.LevelPartNFinished(7, 3);
  helper.SendEvent("custom");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(GameEvents(game).empty());

  // Enabling runs the start-up at once, with no frame needed. Exactly two events follow, which
  // shows that the three earlier calls were dropped and not held back.
  helper.enabled(true);
  const std::vector<nlohmann::json> events = GameEvents(game);
  ASSERT_EQ(events.size(), 2u) << "its start-up ran at the first enable";
  EXPECT_EQ(events[0]["event_type"], "session_first");
  EXPECT_EQ(events[1]["event_type"], "session_start");
}

TEST(AmplitudeHelperTest, ItsOwnStartUpWithAnEmptyKeyLeavesTheClientDownAndSendsNothing) {
  TestEngine game;
  // Capturing starts before the helper exists, because two of the three expected errors are
  // written during its start-up.
  engine::testing::LogCapture log;
  // No tracker has initialised the shared client: the helper's start-up runs on the key the
  // scene gives it, empty by default, which the client refuses.
  AmplitudeHelper& helper =
      engine::GameObject::Create("AmplitudeHelper").AddComponent<AmplitudeHelper>();
  game.Frame();
  EXPECT_FALSE(engine::ProductAnalytics::Instance().initialized());
  helper.SendEvent("custom");
  EXPECT_TRUE(GameEvents(game).empty()) << "nothing goes out under no project";
  EXPECT_EQ(engine::CurrentPreferenceStore().Find("session_count"), 1)
      << "its own session still counts";
  EXPECT_EQ(log.errors(),
            std::vector<std::string>(
                3, "PRODUCT ANALYTICS ERROR -> LogEvent() -> the client is not initialised"))
      << "the helper guards nothing; the client reports each event it drops (the two session "
         "events and the custom one)";
}

// No frame runs between the two creations, so the instance is settled at creation, and a later
// helper does not replace it.
TEST(AmplitudeHelperTest, TheFirstHelperCreatedIsTheInstance) {
  TestEngine game;
  AmplitudeHelper& first = CreateHelper();
  CreateHelper();
  EXPECT_EQ(AmplitudeHelper::Inctance(), &first);
}

}  // namespace
}  // namespace game
