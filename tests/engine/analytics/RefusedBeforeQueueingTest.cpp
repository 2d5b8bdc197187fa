#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

struct RefusedCase {
  const char* label;
  const char* queueFile;
  std::function<void()> send;  // on a started client
  std::string line;            // the start of the one line it writes
};

// An event its service would refuse never goes out: it is reported once with the rule it
// breaks, counted with the refused events for --print-state, and nothing of it is queued.
TEST(RefusedBeforeQueueingTest, AnEventTheServiceWouldRefuseIsReportedCountedAndNeverSent) {
  const std::vector<RefusedCase> cases = {
      {"an ad load, which game analytics has no action for", kGameAnalyticsQueueFile,
       [] {
         GameAnalytics::Instance().NewAdEvent(AdAction::Loaded, AdType::Interstitial, "house",
                                              "level_failed_interstitial");
       },
       "GAME ANALYTICS ERROR -> the service would refuse the event {\"ad_action\":\"loaded\","},
      {"an ad without its placement", kGameAnalyticsQueueFile,
       [] { GameAnalytics::Instance().NewAdEvent(AdAction::Show, AdType::Banner, "house", ""); },
       "GAME ANALYTICS ERROR -> the service would refuse the event {\"ad_action\":\"show\","},
      {"an event without a name", kProductAnalyticsQueueFile,
       [] { ProductAnalytics::Instance().LogEvent(""); },
       "PRODUCT ANALYTICS ERROR -> the service would refuse the event {\"app_version\":"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestEngine game;
    ASSERT_EQ(ProductAnalytics::Instance().Initialize("project-key"), "");
    ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
    const std::size_t queued = QueuedEvents(game.dataDir() / c.queueFile).size();
    LogCapture log;
    c.send();
    game.Frame();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.errors()[0].starts_with(c.line)) << log.errors()[0];
    EXPECT_TRUE(log.errors()[0].ends_with("; it is not sent")) << log.errors()[0];
    EXPECT_EQ(QueuedEvents(game.dataDir() / c.queueFile).size(), queued);
    EXPECT_EQ(EventQueue::RejectedIn(game.dataDir() / c.queueFile), 1);
  }
}

// The line names the rule, so whoever reads the log can mend what the game sends.
TEST(RefusedBeforeQueueingTest, TheLineNamesTheRuleTheEventBreaks) {
  TestEngine game;
  ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
  LogCapture log;
  GameAnalytics::Instance().NewAdEvent(AdAction::Request, AdType::RewardedVideo, "house",
                                       "double_reward");
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("(ad_action: expected one of \"clicked\", \"show\", "
                                 "\"failed_show\", \"reward_received\", got \"request\")"),
            std::string::npos)
      << log.errors()[0];
}

// A sale the service would refuse takes no transaction number: the numbers count the sales
// the service gets.
TEST(RefusedBeforeQueueingTest, ARefusedSaleTakesNoTransactionNumber) {
  GameAnalyticsTestServer server("sales-game-key", "sales-secret");
  std::map<std::string, std::string> settings = DeliverySettings("");
  settings["game_analytics_url"] = server.url();
  settings["game_analytics_key"] = "sales-game-key";
  settings["game_analytics_secret"] = "sales-secret";
  TestEngine game({.settings = settings});
  LogCapture log;
  GameAnalytics& client = GameAnalytics::Instance();
  ASSERT_EQ(client.Initialize(), "");
  client.NewBusinessEvent("usd", 199, "boost", "dynamite_pack", "");
  client.NewBusinessEvent("USD", 199, "boost", "dynamite_pack", "");
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted("business").size() == 1; }));
  EXPECT_EQ(server.accepted("business")[0]["transaction_num"], 1);
  EXPECT_TRUE(server.refusals().empty());
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
