#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/analytics/HttpPoster.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kKey = "project-key-7f3a";

ProductAnalytics& StartClient() {
  ProductAnalytics& client = ProductAnalytics::Instance();
  EXPECT_EQ(client.Initialize(kKey), "");
  return client;
}

void LogNumbered(ProductAnalytics& client, int count) {
  for (int i = 0; i < count; ++i) client.LogEvent("event_" + std::to_string(i), {{"n", i}});
}

std::vector<std::string> InsertIds(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> ids;
  for (const nlohmann::json& event : events) ids.push_back(event["insert_id"]);
  return ids;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : events) names.push_back(event["event"]);
  return names;
}

const std::vector<std::string> kFiveNames = {"event_0", "event_1", "event_2", "event_3", "event_4"};

TEST(DeliveryOutcomeTest, StatusesSortIntoDeliveredRejectedAndRetried) {
  using Outcome = PostResult::Outcome;
  const std::vector<std::pair<long, Outcome>> cases = {
      {200, Outcome::Delivered}, {204, Outcome::Delivered}, {400, Outcome::Rejected},
      {401, Outcome::Rejected},  {413, Outcome::Rejected},  {408, Outcome::Retry},
      {429, Outcome::Retry},     {500, Outcome::Retry},     {503, Outcome::Retry},
      {302, Outcome::Retry},     {0, Outcome::Retry}};
  for (const auto& [status, outcome] : cases) EXPECT_EQ(OutcomeOfStatus(status), outcome) << status;
}

TEST(DeliveryFailureTest, AServerThatIsDownForAWhileLosesNothing) {
  int port = 0;
  {
    AnalyticsTestServer probe;  // finds a free port, then leaves it unanswered
    port = probe.port();
  }
  TestEngine game(
      {.settings = DeliverySettings("http://127.0.0.1:" + std::to_string(port) + "/events")});
  ProductAnalytics& client = StartClient();
  LogNumbered(client, 5);
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().failedAttempts >= 3; }));
  EXPECT_EQ(client.queuedEvents(), 5u);

  AnalyticsTestServer server(port);
  ASSERT_EQ(server.port(), port);
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 5; }));
  EXPECT_EQ(Names(server.accepted()), kFiveNames);
  EXPECT_EQ(client.queuedEvents(), 0u);
}

TEST(DeliveryFailureTest, RetriedBatchesRepeatTheirInsertIdsAndNothingIsDoubled) {
  for (const int status : {500, 503, 408, 429}) {
    SCOPED_TRACE(status);
    AnalyticsTestServer server;
    server.AnswerNext({status, status});
    TestEngine game({.settings = DeliverySettings(server.url())});
    ProductAnalytics& client = StartClient();
    LogNumbered(client, 5);
    ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 5; }));

    const std::vector<std::string> accepted = InsertIds(server.accepted());
    EXPECT_EQ(std::set<std::string>(accepted.begin(), accepted.end()).size(), 5u);
    EXPECT_EQ(Names(server.accepted()), kFiveNames);
    for (const auto& batch : server.batches()) {
      if (batch.status == 200) continue;
      for (const std::string& id : InsertIds(batch.body["events"]))
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), id), accepted.end())
            << "a retried event comes back under the id it was sent with";
    }
    EXPECT_EQ(client.deliveryStats().failedAttempts, 2u);
  }
}

TEST(DeliveryFailureTest, ARefusedBatchIsDroppedCountedAndReportedOnce) {
  AnalyticsTestServer server;
  server.AnswerNext({400});
  TestEngine game;
  LogCapture log;
  ProductAnalytics& client = StartClient();
  client.LogEvent("first");
  client.LogEvent("second");
  client.SetServerUrl(server.url());  // both go out in one batch
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().rejected == 2; }));
  EXPECT_EQ(log.errors(), std::vector<std::string>{"PRODUCT ANALYTICS ERROR -> the server refused "
                                                   "a batch of 2 events (HTTP 400); the batch is "
                                                   "dropped"});
  EXPECT_EQ(client.queuedEvents(), 0u);

  client.LogEvent("third");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 1; }));
  EXPECT_EQ(Names(server.accepted()), std::vector<std::string>{"third"});
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(DeliveryFailureTest, ASlowServerNeverHoldsUpTheGame) {
  AnalyticsTestServer server;
  server.Hold();
  TestEngine game({.settings = DeliverySettings(server.url())});
  ProductAnalytics& client = StartClient();
  client.LogEvent("waiting");
  ASSERT_TRUE(RunUntil(game, [&] { return server.held() == 1; }));

  for (int frame = 0; frame < 30; ++frame) {
    client.LogEvent("level_started", {{"level_id", "1_1"}, {"attempt", frame}});
    game.Frame();
  }
  EXPECT_EQ(server.held(), 1) << "the first upload is still unanswered";
  EXPECT_EQ(client.deliveryStats().delivered, 0u);
  EXPECT_EQ(client.queuedEvents(), 31u);

  server.Release();
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 31; }));
}

TEST(DeliveryFailureTest, ShuttingDownDoesNotWaitForAStuckServer) {
  AnalyticsTestServer server;
  server.Hold();
  TempDir data;
  auto settings = DeliverySettings(server.url());
  settings["analytics_shutdown_ms"] = "50";
  auto game =
      std::make_unique<TestEngine>(TestEngineOptions{.dataDir = data.path(), .settings = settings});
  StartClient().LogEvent("stuck");
  ASSERT_TRUE(RunUntil(*game, [&] { return server.held() == 1; }));
  game.reset();  // returns although the request never got an answer

  EXPECT_EQ(QueuedEventNames(data.path() / kProductAnalyticsQueueFile),
            std::vector<std::string>{"stuck"})
      << "an event without an answer stays for the next run";
}

TEST(DeliveryFailureTest, TheProjectKeyNeverReachesTheLog) {
  AnalyticsTestServer server;
  server.AnswerNext({500, 400});
  TestEngine game({.settings = DeliverySettings(server.url())});
  LogCapture log;
  ProductAnalytics& client = ProductAnalytics::Instance();
  client.SetLogging(true);
  ASSERT_EQ(client.Initialize(kKey), "");
  client.LogEvent("refused");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().rejected == 1; }));
  client.LogEvent("delivered");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 1; }));
  server.Stop();
  client.LogEvent("unanswered");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().failedAttempts >= 2; }));

  EXPECT_GE(log.lines().size(), 4u) << "failures, the refusal and the delivery were all logged";
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
}  // namespace engine::testing
