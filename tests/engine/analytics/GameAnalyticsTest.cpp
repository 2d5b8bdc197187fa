#include <gtest/gtest.h>

#include "engine/analytics/GameAnalytics.h"
#include "engine/core/Time.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

TEST(GameAnalyticsTest, DeliversBusinessAndAdEventsToItsOwnAddress) {
  AnalyticsTestServer server;
  std::map<std::string, std::string> settings = DeliverySettings("");
  settings["game_analytics_url"] = server.url();
  settings["game_analytics_key"] = "game-key-19";
  TestEngine game({.settings = settings});
  GameAnalytics& client = GameAnalytics::Instance();
  ASSERT_EQ(client.Initialize(), "");
  client.NewBusinessEvent("USD", 199, "boost", "dynamite_pack", "shop");
  client.NewAdEvent(AdAction::Show, AdType::Interstitial, "mediation", "level_failed_interstitial");
  client.NewAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "mediation", "double_reward",
                    AdError::NoFill);
  client.NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "mediation", "double_reward",
                    std::int64_t{4250});
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 4; }));

  for (const auto& batch : server.batches()) EXPECT_EQ(batch.body["game_key"], "game-key-19");
  const std::vector<nlohmann::json> expected = {
      {{"category", "business"},
       {"currency", "USD"},
       {"amount", 199},
       {"item_type", "boost"},
       {"item_id", "dynamite_pack"},
       {"cart_type", "shop"}},
      {{"category", "ad"},
       {"action", "show"},
       {"ad_type", "interstitial"},
       {"sdk_name", "mediation"},
       {"placement", "level_failed_interstitial"}},
      {{"category", "ad"},
       {"action", "failed_show"},
       {"ad_type", "rewarded_video"},
       {"sdk_name", "mediation"},
       {"placement", "double_reward"},
       {"no_ad_reason", "no_fill"}},
      {{"category", "ad"},
       {"action", "reward_received"},
       {"ad_type", "rewarded_video"},
       {"sdk_name", "mediation"},
       {"placement", "double_reward"},
       {"duration_ms", 4250}},
  };
  const std::vector<nlohmann::json> events = server.accepted();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    nlohmann::json fields = events[i];
    for (const char* envelope : {"insert_id", "time", "session_id", "device_id"}) {
      EXPECT_TRUE(fields.contains(envelope)) << envelope;
      fields.erase(envelope);
    }
    EXPECT_EQ(fields, expected[i]);
  }
}

TEST(GameAnalyticsTest, WithoutItsKeyEventsStayQueued) {
  AnalyticsTestServer server;
  TestEngine game({.settings = {{"headless", "1"}, {"game_analytics_url", server.url()}}});
  GameAnalytics& client = GameAnalytics::Instance();
  ASSERT_EQ(client.Initialize(), "");
  client.NewBusinessEvent("USD", 1, "boost", "pack", "shop");
  game.RunFrames(30);
  EXPECT_TRUE(server.batches().empty());
  EXPECT_EQ(QueuedEvents(game.dataDir() / kGameAnalyticsQueueFile).size(), 1u);
}

TEST(GameAnalyticsTest, EventsBeforeInitializeAreRefused) {
  TestEngine game;
  LogCapture log;
  GameAnalytics::Instance().NewAdEvent(AdAction::Show, AdType::Banner, "mediation", "banner");
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"GAME ANALYTICS ERROR -> NewAdEvent() -> the client is not "
                                     "initialised"});
  EXPECT_TRUE(QueuedEvents(game.dataDir() / kGameAnalyticsQueueFile).empty());
}

TEST(KeyedTimersTest, CountUnscaledTimeAndLeavePausesOut) {
  TestEngine game({.frameSeconds = 0.25});
  Time::timeScale(0.5f);
  KeyedTimers timers;
  timers.Start("placement");
  timers.Start("other");
  game.RunFrames(2);  // 0.5 s
  timers.Pause("placement");
  timers.Pause("placement");
  game.RunFrames(4);  // 1 s paused
  timers.Resume("placement");
  timers.Resume("placement");
  game.RunFrames(1);
  EXPECT_EQ(timers.Stop("placement"), 750);
  EXPECT_FALSE(timers.Contains("placement"));
  EXPECT_EQ(timers.Stop("placement"), 0) << "a stopped timer is gone";
  timers.Start("other");
  game.RunFrames(1);
  EXPECT_EQ(timers.Stop("other"), 250) << "starting again starts from zero";
}

}  // namespace
}  // namespace engine::testing
