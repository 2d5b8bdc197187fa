/*
 * Runs the real game binary against collectors inside the test process and compares what they
 * received with what the run printed and saved. The product collector gets its address by option
 * or environment, the second service by environment variables. Tests that need a history use one
 * data folder for several runs, since the session counters and refusal counts live there. Each
 * run's exit code is asserted before its results are read.
 */
#include <gtest/gtest.h>

#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/e2e/Process.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/ProductAnalyticsChecks.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::AnalyticsTestServer;
using engine::testing::CheckedLikeTheService;
using engine::testing::GameAnalyticsTestServer;
using engine::testing::TempDir;

ProcessResult PlayTwoSeconds(const TempDir& data, const AnalyticsTestServer& server) {
  return RunGameBinary(
      {"--headless", "--seconds", "2", "--data-dir", data.path(), "--analytics-url", server.url()});
}

// The tracker and the event catalogue each count the sessions, with counters of their own; the
// service hears of each session once.
TEST(AnalyticsEndToEndTest, AFreshInstallReportsItsFirstSessionAndTheNextRunItsSecond) {
  // Outlives both runs: the second one must find the first one's saved counters here.
  TempDir data;
  {
    // The first collector lives only in this block, so the counts after it belong to the second
    // run alone.
    AnalyticsTestServer server;
    const ProcessResult run = PlayTwoSeconds(data, server);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("korvandel-development"), std::string::npos) << "the project key";

    EXPECT_EQ(server.accepted("session_first").size(), 1u);
    // The tracker's own first-session event carries no properties at all, not even an empty
    // object.
    for (const nlohmann::json& event : server.accepted("session_first"))
      EXPECT_FALSE(event.contains("event_properties"));
    const std::vector<nlohmann::json> starts = server.accepted("session_start");
    ASSERT_EQ(starts.size(), 1u);
    for (const nlohmann::json& event : starts) {
      // The count starts at zero: the first run reports 0 and the second, below, reports 1.
      EXPECT_EQ(event["event_properties"]["session_count"], 0);
      EXPECT_EQ(event["event_properties"]["custom_id"], event["device_id"]);
      // With the two properties checked above, this rules out anything extra being sent.
      EXPECT_EQ(event["event_properties"].size(), 2u);
    }
    // No key was given to this run, so each batch carries the default one, the same text that must
    // not show up in stderr.
    for (const auto& batch : server.batches())
      EXPECT_EQ(batch.body["api_key"], "korvandel-development");
  }
  AnalyticsTestServer server;
  const ProcessResult run = PlayTwoSeconds(data, server);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The install is no longer fresh, so a first-session event here would mean the saved state was
  // not picked up.
  EXPECT_TRUE(server.accepted("session_first").empty());
  const std::vector<nlohmann::json> starts = server.accepted("session_start");
  ASSERT_EQ(starts.size(), 1u);
  for (const nlohmann::json& event : starts)
    EXPECT_EQ(event["event_properties"]["session_count"], 1);
}

// The player's own address and key, from the environment; the key replaces the scene's for the
// whole run and stays out of the output.
TEST(AnalyticsEndToEndTest, TheEnvironmentGivesTheAddressAndReplacesTheScenesKey) {
  TempDir data;
  AnalyticsTestServer server;
  // No --analytics-url is passed, so the address can only reach the run through the environment.
  const ProcessResult run = RunGameBinary(
      {"--headless", "--seconds", "2", "--data-dir", data.path()},
      {"KORVANDEL_ANALYTICS_URL=" + server.url(), "KORVANDEL_ANALYTICS_KEY=players-own-key"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The loop below would pass on an empty list, so at least one batch has to have arrived.
  ASSERT_FALSE(server.batches().empty());
  for (const auto& batch : server.batches()) EXPECT_EQ(batch.body["api_key"], "players-own-key");
  EXPECT_EQ(run.out.find("players-own-key"), std::string::npos);
  EXPECT_EQ(run.err.find("players-own-key"), std::string::npos);
}

// Both services, pointed at collectors that check what the real ones check: the session's
// start and end arrive at each in its own format, and the secret stays out of the output.
TEST(AnalyticsEndToEndTest, AHeadlessRunReportsItsSessionToBothServicesInTheirFormats) {
  TempDir data;
  AnalyticsTestServer product;
  // The collector's status for a batch comes from checking its events, so a badly formed event
  // shows up below as a status other than 200.
  product.AnswerBy([](const nlohmann::json& events) { return CheckedLikeTheService(events, 100); });
  // Kept in a variable because the same text has to reach the collector, the game's environment
  // and the searches of its output.
  const std::string secret = "e2e-secret-5d1f0c";
  GameAnalyticsTestServer game("e2e-game-key", secret);
  const ProcessResult run = RunGameBinary(
      {"--headless", "--seconds", "2", "--data-dir", data.path(), "--analytics-url", product.url()},
      {"KORVANDEL_GAME_ANALYTICS_URL=" + game.url(), "KORVANDEL_GAME_ANALYTICS_KEY=e2e-game-key",
       "KORVANDEL_GAME_ANALYTICS_SECRET=" + secret});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find(secret), std::string::npos);
  EXPECT_EQ(run.err.find(secret), std::string::npos);

  // Two counters report to the one service under different event names, so each name is expected
  // exactly once.
  EXPECT_EQ(product.accepted("session_start").size(), 1u);
  EXPECT_EQ(product.accepted("[client] session start").size(), 1u);
  EXPECT_EQ(product.accepted("[client] session end").size(), 1u);
  for (const auto& batch : product.batches()) EXPECT_EQ(batch.status, 200);

  // Asserted first because the next line reads element 0.
  ASSERT_FALSE(game.requests().empty());
  // The init request has to come before the events it prepares for.
  EXPECT_EQ(game.requests()[0].route, "init");
  EXPECT_TRUE(game.refusals().empty());
  EXPECT_EQ(game.accepted("user").size(), 1u);
  ASSERT_EQ(game.accepted("session_end").size(), 1u);
  // A run this short may round down to zero seconds, so only a negative length is wrong.
  EXPECT_GE(game.accepted("session_end")[0]["length"].get<std::int64_t>(), 0);
}

// A minute of the built-in player's game against collectors that keep the services' documented
// rules: every event arrives, none is refused (by a collector, or by the game as one a collector
// would refuse), none arrives twice, and each service hears of the session once.
TEST(AnalyticsEndToEndTest, AMinuteOfPlayIsTakenWholeByBothServices) {
  TempDir data;
  AnalyticsTestServer product;
  product.AnswerBy([](const nlohmann::json& events) { return CheckedLikeTheService(events, 100); });
  GameAnalyticsTestServer game("e2e-game-key", "e2e-secret");
  // The fixed seed gives the built-in player the same random choices from run to run, which keeps
  // the number of attempts steady.
  const ProcessResult run = RunGameBinary(
      {"--headless", "--autoplay", "--seconds", "60", "--seed", "7", "--data-dir", data.path(),
       "--analytics-url", product.url()},
      {"KORVANDEL_GAME_ANALYTICS_URL=" + game.url(), "KORVANDEL_GAME_ANALYTICS_KEY=e2e-game-key",
       "KORVANDEL_GAME_ANALYTICS_SECRET=e2e-secret"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Covers events the game itself held back, which the collectors never get to see.
  EXPECT_EQ(run.err.find("would refuse"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("ANALYTICS ERROR"), std::string::npos) << run.err;

  for (const auto& batch : product.batches()) EXPECT_EQ(batch.status, 200) << batch.body.dump();
  // Counted apart from the statuses, since an event sent again could be answered with 200 both
  // times.
  EXPECT_EQ(product.acceptedTwice(), 0u);
  EXPECT_EQ(product.accepted("session_start").size(), 1u);
  EXPECT_EQ(product.accepted("[client] session start").size(), 1u);
  EXPECT_GE(product.accepted("level_started").size(), 2u) << "a minute holds several attempts";

  // The streamed message is evaluated only when the expectation fails, so front() is called only
  // when there is a refusal to show.
  EXPECT_TRUE(game.refusals().empty()) << game.refusals().front();
  EXPECT_EQ(game.storedTwice(), 0u);
  EXPECT_EQ(game.accepted("user").size(), 1u);
  EXPECT_EQ(game.accepted("session_end").size(), 1u);
  EXPECT_FALSE(game.accepted("ads").empty()) << "the banner and an interstitial were shown";

  // An event still queued here would have been neither delivered nor dropped, so both queue files
  // must be empty after the run.
  for (const char* queue : {engine::kProductAnalyticsQueueFile, engine::kGameAnalyticsQueueFile})
    EXPECT_TRUE(engine::testing::QueuedEvents(data.path() / queue).empty()) << queue;
  // A second process reads the saved state, so this checks what reached the disk and not what the
  // first run held in memory.
  const ProcessResult printed = RunGameBinary({"--print-state", "--data-dir", data.path()});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const nlohmann::json state = nlohmann::json::parse(printed.out);
  // Without refusals the counter is absent, not zero.
  EXPECT_FALSE(state.contains("analytics_rejected_events"));
  EXPECT_FALSE(state.contains("game_analytics_rejected_events"));
}

// What the servers refused and the game dropped stays countable after the run.
TEST(AnalyticsEndToEndTest, PrintStateCountsTheEventsTheServerRefused) {
  TempDir data;
  std::size_t refused = 0;
  {
    AnalyticsTestServer server;
    // Each batch gets the same 401, so nothing sent in this run is accepted.
    server.AnswerBy([](const nlohmann::json&) { return 401; });
    const ProcessResult run = PlayTwoSeconds(data, server);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Adds up the events of the batches that arrived; as all of them were refused, the sum is what
    // the game should have counted.
    for (const auto& batch : server.batches()) refused += batch.body["events"].size();
  }
  // With nothing refused, the comparison below would prove nothing.
  ASSERT_GT(refused, 0u);
  const ProcessResult printed = RunGameBinary({"--print-state", "--data-dir", data.path()});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const nlohmann::json state = nlohmann::json::parse(printed.out);
  EXPECT_EQ(state["analytics_rejected_events"], refused);
  EXPECT_FALSE(state.contains("game_analytics_rejected_events")) << "no refusal there";
}

}  // namespace
}  // namespace korvandel::testing
