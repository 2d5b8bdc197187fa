/*
 * Drives the analytics client inside a test engine and checks what reaches the server or stays in
 * the queue file. One test points the engine at a local server and inspects the delivered batches;
 * the tests of queued events read the file back through QueuedEvents instead. Each client test
 * builds its TestEngine first, then fetches the client through Instance(), and events are accepted
 * only after Initialize has returned an empty string. Tests that span two runs share a TempDir
 * between two engines, so what the first run wrote is what the second finds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kKey = "project-key-7f3a";

// 128 random bits in lower-case hex.
bool IsRandomId(const std::string& id) {
  // A hex digit carries 4 bits, so 128 bits take 32 characters. The length is checked as well as
  // the alphabet because all_of is true for an empty string.
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::filesystem::path QueueFile(const TestEngine& game) {
  return game.dataDir() / kProductAnalyticsQueueFile;
}

TEST(ProductAnalyticsTest, DeliversEveryEventWithItsEnvelope) {
  AnalyticsTestServer server;
  TestEngine game({.settings = DeliverySettings(server.url())});
  ProductAnalytics& client = ProductAnalytics::Instance();
  // Asked for before Initialize, since it is Initialize that queues the session start expected
  // below as events[0].
  client.SetAutomaticSessionEvents(true);
  // Taken before Initialize, not just before the first LogEvent, because the session id is a
  // millisecond time too and is checked against the same two bounds.
  const std::int64_t before = MillisecondsSinceEpoch();
  ASSERT_EQ(client.Initialize(kKey), "");
  client.LogEvent("level_started", {{"level_id", "1_2"}, {"attempt", 3}});
  client.LogEvent("banner_started");
  const std::int64_t after = MillisecondsSinceEpoch();
  // Three is the session start plus the two logged events. The wait is an ASSERT because the
  // checks below index events[0] to events[2].
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 3; }));

  // The key belongs to the batch, not to the single event, so it is looked for in each request
  // body.
  for (const auto& batch : server.batches()) EXPECT_EQ(batch.body["api_key"], kKey);
  const std::vector<nlohmann::json> events = server.accepted();
  EXPECT_EQ(events[0]["event_type"], "[client] session start");
  EXPECT_EQ(events[1]["event_type"], "level_started");
  EXPECT_EQ(events[1]["event_properties"], nlohmann::json({{"level_id", "1_2"}, {"attempt", 3}}));
  EXPECT_EQ(events[2]["event_type"], "banner_started");
  // The event is const here, and operator[] on a const json object must not be given a missing
  // key, so absence is tested with contains.
  EXPECT_FALSE(events[2].contains("event_properties")) << "no map is not an empty map";

  // A set drops duplicates, so it ends up as large as the event list only if no two events share
  // an insert id.
  std::set<std::string> insertIds;
  for (const nlohmann::json& event : events) {
    const std::string id = event["insert_id"];
    EXPECT_TRUE(IsRandomId(id)) << id;
    insertIds.insert(id);
    EXPECT_GE(event["time"].get<std::int64_t>(), before);
    EXPECT_LE(event["time"].get<std::int64_t>(), after);
    EXPECT_EQ(event["session_id"], client.sessionId());
    EXPECT_EQ(event["device_id"], DeviceUniqueIdentifier());
    EXPECT_EQ(event["platform"], "Linux");
    EXPECT_EQ(event["os_name"], "linux");
    EXPECT_EQ(event["app_version"], "1.0.0");
  }
  EXPECT_EQ(insertIds.size(), events.size());
  EXPECT_GE(client.sessionId(), before);
  EXPECT_LE(client.sessionId(), after);
  EXPECT_EQ(client.deliveryStats().delivered, 3u);
  EXPECT_EQ(client.queuedEvents(), 0u) << "delivered events leave the queue";
}

TEST(ProductAnalyticsTest, UserPropertyChangesAreQueuedAsIdentifyOperations) {
  TestEngine game;
  ProductAnalytics& client = ProductAnalytics::Instance();
  ASSERT_EQ(client.Initialize(kKey), "");
  client.SetUserProperty("league", "gold");
  client.SetOnceUserProperty("first_stage", "1");
  client.UnsetUserProperty("league");
  client.AddUserProperty("wins", "2");
  client.AppendUserProperty("cars", "pickup");

  // One entry for each call above, in call order: an object whose single key is the operation.
  // Unset has no value to send, so its property carries "-".
  const std::vector<nlohmann::json> expected = {
      {{"$set", {{"league", "gold"}}}},    {{"$setOnce", {{"first_stage", "1"}}}},
      {{"$unset", {{"league", "-"}}}},     {{"$add", {{"wins", "2"}}}},
      {{"$append", {{"cars", "pickup"}}}},
  };
  const std::vector<nlohmann::json> queued = QueuedEvents(QueueFile(game));
  // Stops the test on a wrong count, since the loop indexes both lists with the same i.
  ASSERT_EQ(queued.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(queued[i]["event_type"], "$identify");
    EXPECT_EQ(queued[i]["user_properties"], expected[i]);
  }
}

TEST(ProductAnalyticsTest, BeforeInitializeEveryCallIsRefusedWithALine) {
  TestEngine game;
  LogCapture log;
  ProductAnalytics& client = ProductAnalytics::Instance();
  client.LogEvent("level_started");
  client.SetUserProperty("league", "gold");
  client.UnsetUserProperty("league");
  // Three refused calls give three lines, each naming the method that was called, so the list is
  // compared whole and in order.
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "PRODUCT ANALYTICS ERROR -> LogEvent() -> the client is not initialised",
                "PRODUCT ANALYTICS ERROR -> SetUserProperty() -> the client is not "
                "initialised",
                "PRODUCT ANALYTICS ERROR -> UnsetUserProperty() -> the client is not "
                "initialised"}));
  // QueuedEvents also returns an empty list when the file cannot be opened, so this holds whether
  // or not a queue file was created.
  EXPECT_TRUE(QueuedEvents(QueueFile(game)).empty());
  EXPECT_EQ(client.sessionId(), 0);
}

// Initialize reports failure through its returned text, and the client must then still count as
// not initialised.
TEST(ProductAnalyticsTest, InitializeSaysWhyItCannotStart) {
  struct Case {
    std::string key;
    std::string url;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "", "the project key is empty"},
      {kKey, "ftp://127.0.0.1/events", "the server address is not an http:// or https:// address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new engine for each case, because the address comes from the settings the engine is built
    // with.
    TestEngine game({.settings = {{"headless", "1"}, {"analytics_url", c.url}}});
    ProductAnalytics& client = ProductAnalytics::Instance();
    EXPECT_EQ(client.Initialize(c.key), c.error);
    EXPECT_FALSE(client.initialized());
  }
}

TEST(ProductAnalyticsTest, ASecondInitializeKeepsTheSession) {
  TestEngine game;
  ProductAnalytics& client = ProductAnalytics::Instance();
  client.SetAutomaticSessionEvents(true);
  ASSERT_EQ(client.Initialize(kKey), "");
  const std::int64_t session = client.sessionId();
  // The second call succeeds although its key differs. The running session stays, and the queue
  // below still holds a single session start.
  ASSERT_EQ(client.Initialize("another-key"), "");
  EXPECT_EQ(client.sessionId(), session);
  EXPECT_EQ(QueuedEventNames(QueueFile(game)), std::vector<std::string>{"[client] session start"});
}

TEST(ProductAnalyticsTest, TheSessionEndsWhenTheEngineStops) {
  // Declared outside the inner scope so that the directory and its queue file outlive the engine
  // that wrote them.
  TempDir data;
  std::int64_t session = 0;
  {
    TestEngine game({.dataDir = data.path()});
    ProductAnalytics& client = ProductAnalytics::Instance();
    client.SetAutomaticSessionEvents(true);
    ASSERT_EQ(client.Initialize(kKey), "");
    // Copied out while the engine is alive, to compare with the session end that is queued as the
    // engine goes away.
    session = client.sessionId();
  }
  const std::vector<nlohmann::json> queued = QueuedEvents(data.path() / kProductAnalyticsQueueFile);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0]["event_type"], "[client] session start");
  EXPECT_EQ(queued[1]["event_type"], "[client] session end");
  EXPECT_EQ(queued[1]["session_id"], session);
}

TEST(ProductAnalyticsTest, AnOptedOutUserIsNotTrackedInThisRunOrTheNext) {
  TempDir data;
  {
    TestEngine game({.dataDir = data.path()});
    ProductAnalytics& client = ProductAnalytics::Instance();
    ASSERT_EQ(client.Initialize(kKey), "");
    client.SetOptOut(true);
    client.LogEvent("level_started");
    client.SetUserProperty("league", "gold");
  }
  // A second run over the same directory: the choice made in the first must be in force straight
  // after Initialize, without another SetOptOut.
  TestEngine game({.dataDir = data.path()});
  ProductAnalytics& client = ProductAnalytics::Instance();
  ASSERT_EQ(client.Initialize(kKey), "");
  EXPECT_TRUE(client.optedOut());
  client.LogEvent("level_started");
  EXPECT_TRUE(QueuedEvents(QueueFile(game)).empty());
  client.SetOptOut(false);
  client.LogEvent("level_completed");
  // Only the event logged after opting back in is there, so those refused earlier were dropped and
  // not held back for later.
  EXPECT_EQ(QueuedEventNames(QueueFile(game)), std::vector<std::string>{"level_completed"});
}

TEST(DeviceIdentityTest, OneRandomIdentityPerDataDirectory) {
  TempDir data;
  std::string first;
  {
    TestEngine game({.dataDir = data.path()});
    first = DeviceUniqueIdentifier();
  }
  EXPECT_TRUE(IsRandomId(first)) << first;
  {
    TestEngine again({.dataDir = data.path()});
    EXPECT_EQ(DeviceUniqueIdentifier(), first);
  }
  // A default TestEngine does not get the TempDir above, so it stands for another installation and
  // must get an identity of its own.
  TestEngine elsewhere;
  EXPECT_NE(DeviceUniqueIdentifier(), first);
}

}  // namespace
}  // namespace engine::testing
