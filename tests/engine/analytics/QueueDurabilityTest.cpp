/*
 * Checks that queued events outlast a killed process, a run with no server address, a full queue
 * and a full disk. The first two tests leave events in a data directory and start a second engine
 * on it, with a server to deliver to. The last two stay within one engine and compare the queue
 * file with the log. The queue file is read through a separate connection, so the checks see what
 * was really written and not what the client remembers.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/analytics/AnalyticsChannel.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/analytics/ProductAnalyticsFormat.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/engine/store/StoreTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kKey = "project-key-7f3a";

// Keeps the order of the events, so comparing two of these lists checks order as well as identity.
std::vector<std::string> InsertIds(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> ids;
  for (const nlohmann::json& event : events) ids.push_back(event["insert_id"]);
  return ids;
}

// A child process queues three events with no address to send them to, says so through a
// pipe, and waits to be killed.
pid_t QueueInAChildThenWait(const std::filesystem::path& dataDir, int readyPipe) {
  // The parent gets the child's id, or -1 if the fork failed, which the caller asserts against.
  // The fork comes before the test builds an engine of its own, so the child inherits none.
  const pid_t child = fork();
  if (child != 0) return child;
  {
    TestEngine game({.dataDir = dataDir});
    ProductAnalytics& client = ProductAnalytics::Instance();
    // _exit ends the child at once; returning instead would let it carry on with the parent's test
    // run.
    if (!client.Initialize(kKey).empty()) _exit(1);
    for (const char* name : {"a", "b", "c"}) client.LogEvent(name);
    const char ready = 'r';
    if (write(readyPipe, &ready, 1) != 1) _exit(1);
    // The loop never leaves the scope, so the engine's destructor does not run and the queue gets
    // no orderly shutdown.
    for (;;) pause();
  }
}

TEST(QueueDurabilityTest, EventsOfAKilledProcessAreDeliveredOnTheNextStart) {
  TempDir data;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = QueueInAChildThenWait(data.path(), ready[1]);
  ASSERT_GT(child, 0);
  pollfd waiting{ready[0], POLLIN, 0};
  // Waits at most 20 seconds. A plain read could hang if the child died early, because the parent
  // still holds the write end and would see no end of file.
  ASSERT_EQ(poll(&waiting, 1, 20000), 1) << "the child never said it had queued";
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ready[0]);
  close(ready[1]);
  // False if the child ended through _exit(1), so the test goes on only after a real kill.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Read before the new engine starts, because delivered events leave the queue and their insert
  // ids are needed for the comparison.
  const std::vector<nlohmann::json> left = QueuedEvents(data.path() / kProductAnalyticsQueueFile);
  ASSERT_EQ(left.size(), 3u);

  AnalyticsTestServer server;
  TestEngine game({.dataDir = data.path(), .settings = DeliverySettings(server.url())});
  ASSERT_EQ(ProductAnalytics::Instance().Initialize(kKey), "");
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 3; }));
  EXPECT_EQ(InsertIds(server.accepted()), InsertIds(left));
  EXPECT_EQ(server.accepted()[2]["event_type"], "c");
}

TEST(QueueDurabilityTest, WithoutAnAddressEventsWaitForARunThatHasOne) {
  TempDir data;
  {
    TestEngine game({.dataDir = data.path()});
    ASSERT_EQ(ProductAnalytics::Instance().Initialize(kKey), "");
    ProductAnalytics::Instance().LogEvent("offline");
    game.RunFrames(30);
    EXPECT_EQ(ProductAnalytics::Instance().deliveryStats().failedAttempts, 0u) << "nothing tried";
  }
  AnalyticsTestServer server;
  TestEngine game({.dataDir = data.path(), .settings = DeliverySettings(server.url())});
  ProductAnalytics& client = ProductAnalytics::Instance();
  // The address is known from the settings, but the key arrives only with Initialize; these frames
  // give a premature delivery time to show itself.
  game.RunFrames(30);
  EXPECT_TRUE(server.batches().empty()) << "no key yet, so nothing goes out";
  ASSERT_EQ(client.Initialize(kKey), "");
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 1; }));
  EXPECT_EQ(server.accepted()[0]["event_type"], "offline");
}

TEST(QueueDurabilityTest, AFullQueueDropsTheOldestAndCountsThem) {
  TestEngine game;
  LogCapture log;
  ChannelOptions options;
  options.queueFile = game.dataDir() / "capped.db";
  options.delivery.service = "CAPPED";
  options.delivery.capacity = 5;
  options.format = std::make_unique<ProductAnalyticsFormat>();
  AnalyticsChannel channel(std::move(options));
  // Eight events into room for five: e0, e1 and e2 are dropped, e3 to e7 stay, and overflowed
  // reaches 3.
  for (int i = 0; i < 8; ++i) channel.Enqueue({{"event_type", "e" + std::to_string(i)}});
  ASSERT_TRUE(RunUntil(game, [&] { return channel.stats().overflowed == 3; }));
  channel.EndOfFrame();

  EXPECT_EQ(QueuedEventNames(game.dataDir() / "capped.db"),
            (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"}));
  EXPECT_EQ(channel.queued(), 5u);
  // Three drops, one line: the log tells of the full queue once, while the counter has the number.
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "CAPPED ERROR -> the queue is full (5 events), the oldest are being "
                              "dropped"});
}

// The disk fills up under the queue: the events that cannot be kept cost one line between them,
// not one each, the game plays on, and once there is room the queue keeps events again.
TEST(QueueDurabilityTest, AFullDiskCostsOneLineAndTheGamePlaysOn) {
  TestEngine game;
  ProductAnalytics& client = ProductAnalytics::Instance();
  ASSERT_EQ(client.Initialize(kKey), "");
  client.LogEvent("before");
  const std::filesystem::path file = game.dataDir() / kProductAnalyticsQueueFile;
  LogCapture log;
  {
    // The limit is the larger of the database file and its write-ahead log, so neither can grow
    // past that size. The "-wal" file must exist here, since file_size throws on a missing one.
    // The limit lasts until the scope closes.
    const FileSizeLimit full(std::max(std::filesystem::file_size(file),
                                      std::filesystem::file_size(file.string() + "-wal")));
    for (int i = 0; i < 20; ++i) {
      client.LogEvent("lost_" + std::to_string(i), {{"n", i}});
      game.Frame();
    }
  }
  // An ASSERT, because the next checks read errors()[0].
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.errors()[0].starts_with("PRODUCT ANALYTICS QUEUE APPEND ERROR -> "))
      << log.errors()[0];
  EXPECT_TRUE(log.errors()[0].ends_with("; the events are lost until it can be written again"))
      << log.errors()[0];

  // The first append after the limit is lifted. Its success brings the info line, whose 20 matches
  // the loop above.
  client.LogEvent("after");
  game.Frame();
  EXPECT_EQ(QueuedEventNames(file), (std::vector<std::string>{"before", "after"}));
  ASSERT_EQ(log.infos().size(), 1u);
  EXPECT_EQ(log.infos()[0], "PRODUCT ANALYTICS QUEUE -> its file takes events again; 20 were lost");
}

}  // namespace
}  // namespace engine::testing
