/*
 * Runs the analytics client against local servers that are down, refuse, stall or fall silent, and
 * checks which events arrive, which are dropped and which stay queued. Logged events go into a
 * queue, normally a file in the data folder, and are posted in batches from a delivery thread
 * while the test runs frames until the client's counters reach the expected point. Tests that need
 * one known first batch log their events before giving the client a server URL. The shutdown tests
 * swap in a stepped clock, end the engine themselves and then read the queue file it left.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/HttpPoster.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/analytics/ShutdownDeadline.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

// A distinctive text, so that the last test can search the log for it.
constexpr const char* kKey = "project-key-7f3a";

// An empty string from Initialize means success. EXPECT is used because an ASSERT cannot stand in
// a function that returns a value. An engine must already be running.
ProductAnalytics& StartClient() {
  ProductAnalytics& client = ProductAnalytics::Instance();
  EXPECT_EQ(client.Initialize(kKey), "");
  return client;
}

// Numbering starts at 0 on each call, so repeated calls repeat names; with a count of 5 the names
// are those of `kFiveNames`.
void LogNumbered(ProductAnalytics& client, int count) {
  for (int i = 0; i < count; ++i) client.LogEvent("event_" + std::to_string(i), {{"n", i}});
}

// Each event must have the key: operator[] on a const json has no fallback for a missing one.
std::vector<std::string> InsertIds(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> ids;
  for (const nlohmann::json& event : events) ids.push_back(event["insert_id"]);
  return ids;
}

// Keeps arrival order and repeats, so comparing the result with a list also finds events that were
// doubled or out of order.
std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : events) names.push_back(event["event_type"]);
  return names;
}

const std::vector<std::string> kFiveNames = {"event_0", "event_1", "event_2", "event_3", "event_4"};

TEST(DeliveryOutcomeTest, StatusesSortIntoDeliveredRejectedAndRetried) {
  using Outcome = PostResult::Outcome;
  // Most 4xx answers here are final, since sending the same batch again would not help. 408 and
  // 429 are the exceptions: they ask for another try later, as the 5xx answers do.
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
  // At least three, not exactly three: delivery goes on between two checks, so the count may
  // already have moved past it.
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().failedAttempts >= 3; }));
  // A failed attempt takes nothing out of the queue.
  EXPECT_EQ(client.queuedEvents(), 5u);

  // The client still posts to the address it was given at the start, so the server has to come up
  // on that same port.
  AnalyticsTestServer server(port);
  // `port()` is -1 when binding failed, for example because another process took the port
  // meanwhile; waiting for delivery would then be pointless.
  ASSERT_EQ(server.port(), port);
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 5; }));
  EXPECT_EQ(Names(server.accepted()), kFiveNames);
  EXPECT_EQ(client.queuedEvents(), 0u);
}

TEST(DeliveryFailureTest, RetriedBatchesRepeatTheirInsertIdsAndNothingIsDoubled) {
  for (const int status : {500, 503, 408, 429}) {
    SCOPED_TRACE(status);
    AnalyticsTestServer server;
    // Two failures, after which the server falls back to 200. That is why exactly two failed
    // attempts are expected at the end.
    server.AnswerNext({status, status});
    TestEngine game({.settings = DeliverySettings(server.url())});
    ProductAnalytics& client = StartClient();
    LogNumbered(client, 5);
    ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 5; }));

    const std::vector<std::string> accepted = InsertIds(server.accepted());
    // Five distinct ids show that no two events share one; the list of names below shows that none
    // was accepted twice.
    EXPECT_EQ(std::set<std::string>(accepted.begin(), accepted.end()).size(), 5u);
    EXPECT_EQ(Names(server.accepted()), kFiveNames);
    for (const auto& batch : server.batches()) {
      // The failed batches are the ones of interest: each id in them must turn up again among the
      // accepted events.
      if (batch.status == 200) continue;
      for (const std::string& id : InsertIds(batch.body["events"]))
        EXPECT_NE(std::find(accepted.begin(), accepted.end(), id), accepted.end())
            << "a retried event comes back under the id it was sent with";
    }
    EXPECT_EQ(client.deliveryStats().failedAttempts, 2u);
  }
}

// A refusal that no smaller batch would change, such as a key the server does not know.
TEST(DeliveryFailureTest, ARefusedBatchIsDroppedCountedAndReportedOnce) {
  AnalyticsTestServer server;
  server.AnswerNext({401});
  // No server URL yet, so the two events gather in the queue before anything is sent.
  TestEngine game;
  LogCapture log;
  ProductAnalytics& client = StartClient();
  client.LogEvent("first");
  client.LogEvent("second");
  client.SetServerUrl(server.url());  // both go out in one batch
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().rejected == 2; }));
  EXPECT_EQ(log.errors(), std::vector<std::string>{"PRODUCT ANALYTICS ERROR -> the server refused "
                                                   "a batch of 2 events (HTTP 401); the batch is "
                                                   "dropped"});
  EXPECT_EQ(client.queuedEvents(), 0u);

  // The refusal cost its own batch and nothing more: the client goes on delivering, and the error
  // count stays at one.
  client.LogEvent("third");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 1; }));
  EXPECT_EQ(Names(server.accepted()), std::vector<std::string>{"third"});
  EXPECT_EQ(log.errors().size(), 1u);
}

// `value` with a default makes an event without a type a plain mismatch.
bool Holds(const nlohmann::json& events, const std::string& name) {
  for (const nlohmann::json& event : events)
    if (event.value("event_type", "") == name) return true;
  return false;
}

struct RefusalCase {
  std::string label;
  // Gives the status for one batch. The server calls it on its own thread with its mutex held, so
  // a rule must not call the server's locking methods, or it would deadlock.
  std::function<int(const nlohmann::json& events)> rule;
  std::vector<std::string> delivered;  // in order
  std::vector<std::string> dropped;
};

// A server that refuses a batch as too large or as invalid gets it again in smaller parts, down
// to the single event at fault; only that event is lost, with a line that shows it.
TEST(DeliveryFailureTest, ARefusedBatchLosesOnlyTheEventsTheServerRefusesOnTheirOwn) {
  // With a limit of 2, the first batch of five gets 413, and parts are accepted once they hold two
  // events or fewer. With a limit of 1, only single events pass.
  const auto tooLargeAbove = [](std::size_t most) {
    return [most](const nlohmann::json& events) { return events.size() > most ? 413 : 200; };
  };
  // Refuses each batch that contains one of the bad names, so good events sent along with a bad
  // one are refused too, until splitting parts them.
  const auto invalidWith = [](std::vector<std::string> bad, int status) {
    return [bad, status](const nlohmann::json& events) {
      for (const std::string& name : bad)
        if (Holds(events, name)) return status;
      return 200;
    };
  };
  // In the first two cases nothing is lost, since each event is acceptable alone. In the last, 413
  // for a single event cannot be cured by splitting, so that event is dropped like an invalid one.
  const std::vector<RefusalCase> cases = {
      {"too large above two", tooLargeAbove(2), kFiveNames, {}},
      {"too large above one", tooLargeAbove(1), kFiveNames, {}},
      {"one invalid event",
       invalidWith({"event_3"}, 400),
       {"event_0", "event_1", "event_2", "event_4"},
       {"event_3"}},
      {"two invalid events",
       invalidWith({"event_0", "event_4"}, 400),
       {"event_1", "event_2", "event_3"},
       {"event_0", "event_4"}},
      {"one event too large on its own",
       invalidWith({"event_2"}, 413),
       {"event_0", "event_1", "event_3", "event_4"},
       {"event_2"}},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.label);
    AnalyticsTestServer server;
    // The rule's int becomes an Answer through its constructor, whose body and headers have
    // defaults.
    server.AnswerBy(c.rule);
    TestEngine game;
    LogCapture log;
    ProductAnalytics& client = StartClient();
    LogNumbered(client, 5);
    client.SetServerUrl(server.url());  // all five go out in one batch first
    // Waits for the sum, so the loop ends however the five events are divided; a wrong division
    // then shows in the checks below and not as a timeout.
    ASSERT_TRUE(RunUntil(game, [&] {
      const DeliveryStats stats = client.deliveryStats();
      return stats.delivered + stats.rejected == 5;
    }));
    EXPECT_EQ(Names(server.accepted()), c.delivered);
    EXPECT_EQ(client.deliveryStats().rejected, c.dropped.size());
    EXPECT_EQ(client.queuedEvents(), 0u);
    // An ASSERT, because the loop below indexes the log lines by the dropped events.
    ASSERT_EQ(log.errors().size(), c.dropped.size());
    for (std::size_t i = 0; i < c.dropped.size(); ++i) {
      // Drops are logged in event order, so line i belongs to dropped event i: event_0 comes
      // before event_4.
      const std::string& line = log.errors()[i];
      EXPECT_TRUE(line.starts_with("PRODUCT ANALYTICS ERROR -> the server refused the event {"))
          << line;
      EXPECT_NE(line.find("\"event_type\":\"" + c.dropped[i] + "\""), std::string::npos) << line;
      EXPECT_TRUE(line.ends_with("); it is dropped")) << line;
    }
    // Read from the queue file itself while the client is still running. A run without drops gives
    // no count at all, not a zero.
    const std::optional<std::int64_t> kept =
        EventQueue::RejectedIn(game.dataDir() / kProductAnalyticsQueueFile);
    if (c.dropped.empty()) {
      EXPECT_EQ(kept, std::nullopt);
    } else {
      EXPECT_EQ(kept, static_cast<std::int64_t>(c.dropped.size())) << "kept for --print-state";
    }
  }
}

// Without its file the queue lives in memory for the run; the delivery thread must see the
// same events the game appends.
TEST(DeliveryFailureTest, AQueueThatCannotUseItsFileStillDeliversFromMemory) {
  const std::vector<std::pair<std::string, std::function<void(const std::filesystem::path&)>>>
      blockers = {
          {"a folder in its place",
           [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
          {"a link that leads to itself",
           [](const std::filesystem::path& file) { std::filesystem::create_symlink(file, file); }},
      };
  for (const auto& [label, block] : blockers) {
    SCOPED_TRACE(label);
    AnalyticsTestServer server;
    TestEngine game({.settings = DeliverySettings(server.url())});
    // Has to come between the engine, which provides the data folder, and StartClient, which would
    // otherwise find the path free.
    block(game.dataDir() / kProductAnalyticsQueueFile);
    LogCapture log;
    ProductAnalytics& client = StartClient();
    LogNumbered(client, 5);
    ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 5; }));
    EXPECT_EQ(Names(server.accepted()), kFiveNames);
    // Appends and deliveries at the same time, on the two connections of the one memory queue.
    for (int burst = 0; burst < 20; ++burst) {
      // 20 bursts of 10 make 200 events, and with the first 5 the total is the 205 awaited below.
      // The short run after each burst leaves time for deliveries to overlap the appends.
      LogNumbered(client, 10);
      game.RunFor(0.002);
    }
    ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 205; }));
    EXPECT_EQ(client.queuedEvents(), 0u);
    EXPECT_EQ(log.errors().size(), 1u) << "the line about the file, and nothing else";
  }
}

TEST(DeliveryFailureTest, ASlowServerNeverHoldsUpTheGame) {
  AnalyticsTestServer server;
  server.Hold();
  TestEngine game({.settings = DeliverySettings(server.url())});
  ProductAnalytics& client = StartClient();
  client.LogEvent("waiting");
  // Once the first request is held, its batch is fixed, and the events logged next cannot be part
  // of it.
  ASSERT_TRUE(RunUntil(game, [&] { return server.held() == 1; }));

  for (int frame = 0; frame < 30; ++frame) {
    client.LogEvent("level_started", {{"level_id", "1_1"}, {"attempt", frame}});
    game.Frame();
  }
  EXPECT_EQ(server.held(), 1) << "the first upload is still unanswered";
  EXPECT_EQ(client.deliveryStats().delivered, 0u);
  // The 30 events logged here plus the one in flight: an event counts as queued until its answer
  // arrives.
  EXPECT_EQ(client.queuedEvents(), 31u);

  server.Release();
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 31; }));
}

// The run's shutdown clock, in place of the real one: it moves one millisecond each time it is
// read, so it shows how long a shutdown went on waiting, however busy the machine.
struct SteppingClock {
  // Const, yet it advances the shared counter: the first read gives 1 ms, the second 2 ms.
  std::chrono::steady_clock::time_point operator()() const {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(++*read));
  }
  std::int64_t milliseconds() const { return read->load(); }
  // Shared between copies, so the test's own clock shows the reads made through a copy, even after
  // the engine is gone. Atomic, so reads from several threads are all counted.
  std::shared_ptr<std::atomic<std::int64_t>> read = std::make_shared<std::atomic<std::int64_t>>(0);
};

// In milliseconds, and as one read of the stepped clock is one millisecond, also about the number
// of reads a shutdown may make.
constexpr std::int64_t kShutdownGrace = 50;
// A shutdown reads the clock once to start its count and once after giving up.
constexpr std::int64_t kShutdownReadsBeyondTheGrace = 3;

// A game on `data` whose product analytics delivers to `url` (with the `more` settings besides)
// and whose services give up `kShutdownGrace` after the quit, on `clock`.
std::unique_ptr<TestEngine> GameWithShutdownClock(
    const TempDir& data, const std::string& url, const SteppingClock& clock,
    const std::map<std::string, std::string>& more = {}) {
  auto settings = DeliverySettings(url);
  // `insert` keeps keys that are already there, so `more` can add settings but not replace the
  // delivery ones. The grace is assigned afterwards and wins over both.
  settings.insert(more.begin(), more.end());
  settings["analytics_shutdown_ms"] = std::to_string(kShutdownGrace);
  auto game =
      std::make_unique<TestEngine>(TestEngineOptions{.dataDir = data.path(), .settings = settings});
  // Done before the caller starts a client, so that the shutdown is timed on this clock from the
  // beginning.
  Engine::Current().Service<RunShutdown>(clock);
  return game;
}

TEST(DeliveryFailureTest, ShuttingDownDoesNotWaitForAStuckServer) {
  AnalyticsTestServer server;
  server.Hold();
  // Lives outside the engine, so the queue file can still be read after the engine is reset.
  TempDir data;
  const SteppingClock clock;
  auto game = GameWithShutdownClock(data, server.url(), clock);
  StartClient().LogEvent("stuck");
  ASSERT_TRUE(RunUntil(*game, [&] { return server.held() == 1; }));
  game.reset();  // returns although the request never got an answer

  // The lower bound shows that the wait took place; the upper one, 50 + 3 = 53, that it then
  // stopped.
  EXPECT_GE(clock.milliseconds(), kShutdownGrace) << "the request had its grace";
  EXPECT_LE(clock.milliseconds(), kShutdownGrace + kShutdownReadsBeyondTheGrace)
      << "and not a moment more";
  EXPECT_EQ(QueuedEventNames(data.path() / kProductAnalyticsQueueFile),
            std::vector<std::string>{"stuck"})
      << "an event without an answer stays for the next run";
}

// A server that takes connections and never answers: the kernel accepts them for it.
class SilentServer {
 public:
  SilentServer() {
    // Zeroed, so the port is 0 and the kernel picks a free one when binding.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Connections are completed by the kernel up to this backlog with no accept call, so a client
    // connects, sends and then waits.
    listen(socket_, 16);
    // Replaces the requested address with the real one, which is how the chosen port becomes
    // known.
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(socket_); }
  // A copy would close the same descriptor a second time.
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  // Initialised before the constructor's body runs, which already needs it for bind.
  int socket_ = socket(AF_INET, SOCK_STREAM, 0);
  int port_ = 0;
};

// Both services waiting for servers that never answer share the one grace: quitting takes it
// once, not once per service.
TEST(DeliveryFailureTest, ServicesThatAreStuckTogetherShareOneGrace) {
  const SilentServer product;
  const SilentServer collector;
  TempDir data;
  const SteppingClock clock;
  auto game = GameWithShutdownClock(data, product.url() + "/events", clock,
                                    {{"game_analytics_url", collector.url()},
                                     {"game_analytics_key", "stuck-game-key"},
                                     {"game_analytics_secret", "stuck-secret"}});
  StartClient().LogEvent("stuck");
  ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
  // A silent server cannot tell when a request has reached it, so a few frames are run to let both
  // services start sending.
  game->RunFrames(10);
  game.reset();

  EXPECT_GE(clock.milliseconds(), kShutdownGrace);
  // The limit is 50 + 2 * 3 = 56. Two graces one after the other would take at least 100, so this
  // tells shared from separate waiting.
  EXPECT_LE(clock.milliseconds(), kShutdownGrace + 2 * kShutdownReadsBeyondTheGrace);
  EXPECT_EQ(QueuedEventNames(data.path() / kProductAnalyticsQueueFile),
            std::vector<std::string>{"stuck"});
}

TEST(DeliveryFailureTest, TheProjectKeyNeverReachesTheLog) {
  AnalyticsTestServer server;
  // The 500 leads to a retry, and the 400 then refuses an event that is already alone in its
  // batch, so it is dropped. One event thus produces both kinds of log line.
  server.AnswerNext({500, 400});
  TestEngine game({.settings = DeliverySettings(server.url())});
  LogCapture log;
  ProductAnalytics& client = ProductAnalytics::Instance();
  // Switched on before Initialize, so that the lines written at the start are searched for the key
  // as well.
  client.SetLogging(true);
  ASSERT_EQ(client.Initialize(kKey), "");
  client.LogEvent("refused");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().rejected == 1; }));
  client.LogEvent("delivered");
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().delivered == 1; }));
  server.Stop();
  client.LogEvent("unanswered");
  // One failure came from the 500 above, so the second must come from the stopped server.
  ASSERT_TRUE(RunUntil(game, [&] { return client.deliveryStats().failedAttempts >= 2; }));

  // Without this, an empty log would pass the search below.
  EXPECT_GE(log.lines().size(), 4u) << "failures, the refusal and the delivery were all logged";
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
}  // namespace engine::testing
