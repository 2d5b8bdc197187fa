#include <gtest/gtest.h>

#include "tests/e2e/Process.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::AnalyticsTestServer;
using engine::testing::TempDir;

ProcessResult PlayTwoSeconds(const TempDir& data, const AnalyticsTestServer& server) {
  return RunGameBinary(
      {"--headless", "--seconds", "2", "--data-dir", data.path(), "--analytics-url", server.url()});
}

// The tracker and the event catalogue each report their sessions, with counters of their own.
TEST(AnalyticsEndToEndTest, AFreshInstallReportsItsFirstSessionAndTheNextRunItsSecond) {
  TempDir data;
  {
    AnalyticsTestServer server;
    const ProcessResult run = PlayTwoSeconds(data, server);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("korvandel-development"), std::string::npos) << "the project key";

    EXPECT_EQ(server.accepted("session_first").size(), 2u);
    for (const nlohmann::json& event : server.accepted("session_first"))
      EXPECT_FALSE(event.contains("properties"));
    const std::vector<nlohmann::json> starts = server.accepted("session_start");
    ASSERT_EQ(starts.size(), 2u);
    for (const nlohmann::json& event : starts) {
      EXPECT_EQ(event["properties"]["session_count"], 0);
      EXPECT_EQ(event["properties"]["custom_id"], event["device_id"]);
      EXPECT_EQ(event["properties"].size(), 2u);
    }
    for (const auto& batch : server.batches())
      EXPECT_EQ(batch.body["api_key"], "korvandel-development");
  }
  AnalyticsTestServer server;
  const ProcessResult run = PlayTwoSeconds(data, server);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(server.accepted("session_first").empty());
  const std::vector<nlohmann::json> starts = server.accepted("session_start");
  ASSERT_EQ(starts.size(), 2u);
  for (const nlohmann::json& event : starts) EXPECT_EQ(event["properties"]["session_count"], 1);
}

// The player's own address and key, from the environment; the key replaces the scene's for the
// whole run and stays out of the output.
TEST(AnalyticsEndToEndTest, TheEnvironmentGivesTheAddressAndReplacesTheScenesKey) {
  TempDir data;
  AnalyticsTestServer server;
  const ProcessResult run = RunGameBinary(
      {"--headless", "--seconds", "2", "--data-dir", data.path()},
      {"KORVANDEL_ANALYTICS_URL=" + server.url(), "KORVANDEL_ANALYTICS_KEY=players-own-key"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(server.batches().empty());
  for (const auto& batch : server.batches()) EXPECT_EQ(batch.body["api_key"], "players-own-key");
  EXPECT_EQ(run.out.find("players-own-key"), std::string::npos);
  EXPECT_EQ(run.err.find("players-own-key"), std::string::npos);
}

// What the servers refused and the game dropped stays countable after the run.
TEST(AnalyticsEndToEndTest, PrintStateCountsTheEventsTheServerRefused) {
  TempDir data;
  std::size_t refused = 0;
  {
    AnalyticsTestServer server;
    server.AnswerBy([](const nlohmann::json&) { return 401; });
    const ProcessResult run = PlayTwoSeconds(data, server);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& batch : server.batches()) refused += batch.body["events"].size();
  }
  ASSERT_GT(refused, 0u);
  const ProcessResult printed = RunGameBinary({"--print-state", "--data-dir", data.path()});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const nlohmann::json state = nlohmann::json::parse(printed.out);
  EXPECT_EQ(state["analytics_rejected_events"], refused);
  EXPECT_FALSE(state.contains("game_analytics_rejected_events")) << "no refusal there";
}

}  // namespace
}  // namespace korvandel::testing
