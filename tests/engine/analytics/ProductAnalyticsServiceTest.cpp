/*
 * Runs the product analytics client in a test engine against a local server scripted by the test,
 * then checks what arrived, the client's counters and its error log. The usual path is to set the
 * server's answers, start an engine whose settings point at that server, initialise the client,
 * log events and run the game until the counters reach the expected totals. The client is a
 * singleton, yet the expected counts start from zero with each new engine. The last tests need no
 * engine and feed fixed texts to the refusal and Retry-After parsers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/LogRelay.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/analytics/ProductAnalyticsRefusal.h"
#include "engine/analytics/RetryAfter.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/ProductAnalyticsChecks.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kKey = "project-key-7f3a";

// An event without a type still yields a name, so the result keeps one entry per event and lines
// up with the expected list.
std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : events) names.push_back(event.value("event_type", "(none)"));
  return names;
}

// Events left in the queue by an older build, two of which the service will never take.
void LeaveOldEvents(const std::filesystem::path& file) {
  // Both objects are gone when the function returns, before the client starts on the same file.
  // The relay is declared first so that it outlives the queue.
  LogRelay relay;
  EventQueue queue(file, "OLD", relay);
  const char* device = R"("device_id":"8d41e2c0a7b94f3e","time":1766445000123)";
  queue.Append(std::string(R"({"event_type":"old_0",)") + device + "}");
  // Has no event_type, so the service check lists it under the missing fields.
  queue.Append(std::string(R"({"event_properties":{"n":1},)") + device + "}");
  queue.Append(std::string(R"({"event_type":"old_2",)") + device + "}");
  // The device_id has 3 characters where the check wants at least 5, and there is no user_id to
  // make up for it.
  queue.Append(R"({"event_type":"old_3","device_id":"abc","time":1766445000123})");
}

TEST(ProductAnalyticsServiceTest, TheServiceDropsOnlyTheEventsItNamesAndTakesTheRestSmaller) {
  AnalyticsTestServer server;
  // A limit of 10 events forces both kinds of refusal: a larger batch gets a 413 that names
  // nobody, and a small one holding a bad event gets a 400 with the indexes at fault.
  server.AnswerBy([](const nlohmann::json& events) { return CheckedLikeTheService(events, 10); });
  TempDir data;
  LeaveOldEvents(data.path() / kProductAnalyticsQueueFile);
  TestEngine game({.dataDir = data.path(), .settings = DeliverySettings(server.url())});
  LogCapture log;
  ProductAnalytics& client = ProductAnalytics::Instance();
  ASSERT_EQ(client.Initialize(kKey), "");
  // The two valid leftovers come first because they were queued before anything logged below.
  std::vector<std::string> expected = {"old_0", "old_2"};
  for (int i = 0; i < 25; ++i) {
    expected.push_back("event_" + std::to_string(i));
    client.LogEvent(expected.back(), {{"n", i}});
  }
  // 4 old events and 25 new ones make 29. Counting delivered and rejected together ends the wait
  // however the events are split; the checks below pin the split at 27 and 2.
  ASSERT_TRUE(RunUntil(game, [&] {
    const DeliveryStats stats = client.deliveryStats();
    return stats.delivered + stats.rejected == 29;
  }));

  std::vector<std::string> arrived = Names(server.accepted());
  EXPECT_EQ(arrived, expected) << "every valid event, once and in order";
  for (const auto& batch : server.batches()) {
    // Batches that were refused may be larger than 10, so the limit is checked just on those
    // taken.
    if (batch.status == 200) {
      EXPECT_LE(batch.body["events"].size(), 10u);
    }
  }
  EXPECT_EQ(client.deliveryStats().rejected, 2u);
  // Must hold before the entries are indexed below. They follow queue order: the event without a
  // type, then the one with the short id.
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.errors()[0].starts_with(
      "PRODUCT ANALYTICS ERROR -> the server refused the event {\"event_properties\":{\"n\":1}"))
      << log.errors()[0];
  EXPECT_NE(log.errors()[0].find("(HTTP 400 Request missing required field: missing event_type)"),
            std::string::npos)
      << log.errors()[0];
  EXPECT_NE(log.errors()[1].find("\"event_type\":\"old_3\""), std::string::npos) << log.errors()[1];
  EXPECT_NE(log.errors()[1].find("device_id"), std::string::npos) << log.errors()[1];
  EXPECT_EQ(client.queuedEvents(), 0u);
}

// The wait is counted on the game's clock: the retry goes out once that clock has moved on by
// what the server asked, not after the client's own short backoff.
TEST(ProductAnalyticsServiceTest, AThrottledOrBusyServerGetsTheWaitItAskedFor) {
  for (const int status : {429, 503}) {
    SCOPED_TRACE(status);
    AnalyticsTestServer server;
    // The body says 429 in both passes, so the HTTP status is the one thing that differs between
    // them.
    server.AnswerNext({{status,
                        R"({"code":429,"error":"Too many requests for some devices"})",
                        {{"Retry-After", "3"}}}});
    TestEngine game({.settings = DeliverySettings(server.url())});
    LogCapture log;
    ProductAnalytics& client = ProductAnalytics::Instance();
    client.SetLogging(true);
    ASSERT_EQ(client.Initialize(kKey), "");
    // Read before the event is logged, so it cannot be later than the start of the wait, and
    // askedAt + 3.0 is a lower bound for the retry.
    const double askedAt = game.engine().time().unscaledTime;
    client.LogEvent("throttled");
    ASSERT_TRUE(WaitWithoutFrames([&] { return client.deliveryStats().failedAttempts == 1; }));

    // 2.5 seconds stays short of the 3 the server asked for, so a second batch by now would mean a
    // backoff of the client's own.
    game.RunFor(2.5);
    EXPECT_EQ(server.batches().size(), 1u) << "no second attempt before the wait is over";
    ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 1; }));
    EXPECT_GE(game.engine().time().unscaledTime, askedAt + 3.0);
    // One refused attempt and one retry: the wait must not be filled with further tries.
    EXPECT_EQ(server.batches().size(), 2u);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.ends_with("retrying in 3000 ms");
    }));
  }
}

TEST(ProductAnalyticsServiceTest, TheServicesOwnAddressServesOnlyThePlayersOwnKey) {
  struct Case {
    std::map<std::string, std::string> settings;
    std::string url;
  };
  // With no settings there is no address at all. A player's key alone brings in the service's
  // address, and a configured URL wins whether or not a key is set.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"analytics_key", "players-key"}}, "https://api2.amplitude.com/2/httpapi"},
      {{{"analytics_url", "http://127.0.0.1:9/events"}}, "http://127.0.0.1:9/events"},
      {{{"analytics_url", "http://127.0.0.1:9/events"}, {"analytics_key", "players-key"}},
       "http://127.0.0.1:9/events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::map<std::string, std::string> settings = c.settings;
    settings["headless"] = "1";
    TestEngine game({.settings = settings});
    EXPECT_EQ(ProductAnalytics::ConfiguredServerUrl(), c.url);
  }
}

// A key the service does not know names no event: each one alone would be refused as well,
// so the events wait for a key that works instead of being dropped one by one.
TEST(ProductAnalyticsServiceTest, ARefusedProjectKeyKeepsEveryEventQueued) {
  // Declared outside the inner block so that the directory, and the queue file in it, outlives the
  // first engine and is found by the second.
  TempDir data;
  {
    AnalyticsTestServer server;
    // The answer repeats the key on purpose: the log line expected below must show *** in its
    // place.
    server.AnswerBy([](const nlohmann::json&) {
      return AnalyticsTestServer::Answer{
          400, std::string(R"({"code":400,"error":"Invalid API key: )") + kKey + "\"}"};
    });
    TestEngine game({.dataDir = data.path(), .settings = DeliverySettings(server.url())});
    LogCapture log;
    ProductAnalytics& client = ProductAnalytics::Instance();
    ASSERT_EQ(client.Initialize(kKey), "");
    for (const char* name : {"first", "second", "third"}) client.LogEvent(name);
    ASSERT_TRUE(RunUntil(game, [&] { return !log.errors().empty(); }));
    // Leaves time for a retry to show itself; the batch count must still be 1 afterwards.
    game.RunFor(5.0);
    EXPECT_EQ(server.batches().size(), 1u) << "nothing more is sent on that key";
    EXPECT_EQ(client.deliveryStats().rejected, 0u);
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "PRODUCT ANALYTICS ERROR -> the service refused the project key "
                                "(HTTP 400 Invalid API key: ***); the events stay queued"});
  }
  AnalyticsTestServer server;
  server.AnswerBy([](const nlohmann::json& events) { return CheckedLikeTheService(events, 10); });
  TestEngine game({.dataDir = data.path(), .settings = DeliverySettings(server.url())});
  ProductAnalytics& client = ProductAnalytics::Instance();
  ASSERT_EQ(client.Initialize(kKey), "");
  // No event is logged in this second run, so the three must come from the queue on disk. Waiting
  // for at least 3 also makes the range of three names below valid.
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered >= 3; }));
  const std::vector<std::string> arrived = Names(server.accepted());
  EXPECT_EQ(std::vector<std::string>(arrived.begin(), arrived.begin() + 3),
            (std::vector<std::string>{"first", "second", "third"}));
}

TEST(ProductAnalyticsRefusalTest, NamesTheEventsTheServiceListsAndNothingElse) {
  struct Case {
    std::string answer;
    std::string error;
    std::map<std::size_t, std::string> events;
    bool refusedTheKey = false;
  };
  // A refused key is recognised by a missing api_key field or by the error text, spelt "API Key"
  // here and "API key" in the queue test above. Event 4 stands in two lists and gets both reasons
  // in one text, event_type before time although the answer has time first. Of the indexes -1,
  // 2.5, "3", 4294967296000, null and 1, just the last is kept. Fields of the wrong type and
  // answers that do not parse give an empty result.
  const std::vector<Case> cases = {
      {R"({"code":400,"error":"Request missing required field","missing_field":"api_key"})",
       "Request missing required field: api_key",
       {},
       true},
      {R"({"code":400,"error":"Invalid API Key: 0123"})", "Invalid API Key: 0123", {}, true},
      {R"({"code":400,"error":"Invalid field values on some events",
           "events_with_invalid_fields":{"time":[3,4],"event_type":[4]},
           "events_with_missing_fields":{"event_type":[0]}})",
       "Invalid field values on some events",
       {{0, "missing event_type"}, {3, "invalid time"}, {4, "invalid event_type, invalid time"}}},
      {R"({"events_with_invalid_id_lengths":{"device_id":[2]},"silenced_events":[1]})",
       "",
       {{1, "from a silenced device"}, {2, "too short or too long: device_id"}}},
      {R"({"events_with_missing_fields":{"event_type":[-1, 2.5, "3", 4294967296000, null, 1]}})",
       "",
       {{1, "missing event_type"}}},
      {R"({"events_with_missing_fields":[1,2],"error":7})", "", {}},
      {"not json at all", "", {}},
      {"", "", {}},
      {"[1,2,3]", "", {}},
      {std::string("{\"error\":\"\xff\xfe\"}"), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const ProductAnalyticsRefusal refusal = ReadProductAnalyticsRefusal(c.answer);
    EXPECT_EQ(refusal.error, c.error);
    EXPECT_EQ(refusal.events, c.events);
    EXPECT_EQ(refusal.refusedTheKey, c.refusedTheKey);
  }
}

TEST(RetryAfterTest, ReadsSecondsAndDates) {
  // A fixed clock makes the date cases repeatable: 07:28:00 is 10 seconds after 07:27:50.
  const std::time_t now = 1445412470;  // Wed, 21 Oct 2015 07:27:50 GMT
  struct Case {
    std::string value;
    std::optional<std::chrono::milliseconds> wait;
  };
  // A date already past means no wait, and a number too large to hold is capped at 365 days. Zero
  // is a valid wait and differs from no value, which is what a negative number, a word or an empty
  // header gives.
  const std::vector<Case> cases = {
      {"3", std::chrono::seconds(3)},
      {" 120 ", std::chrono::seconds(120)},
      {"0", std::chrono::seconds(0)},
      {"Wed, 21 Oct 2015 07:28:00 GMT", std::chrono::seconds(10)},
      {"Wed, 21 Oct 2015 07:00:00 GMT", std::chrono::seconds(0)},
      {"99999999999999999999999", std::chrono::seconds(365LL * 24 * 3600)},
      {"-5", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseRetryAfter(c.value, now), c.wait);
  }
}

}  // namespace
}  // namespace engine::testing
