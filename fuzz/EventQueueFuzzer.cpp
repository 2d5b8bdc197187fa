// An analytics queue file as found in the data folder: any bytes, read by --print-state (the
// count of refused events it keeps) and opened by the game's product-analytics service, which
// must still queue, read and remove an event, whatever the file held.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/LogRelay.h"
#include "engine/analytics/ProductAnalytics.h"
#include "fuzz/support/Files.h"
#include "fuzz/support/MemoryDatabases.h"
#include "fuzz/support/StoreReads.h"

namespace {

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

constexpr std::string_view kEvent = R"({"event_type":"fuzz","time":1})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dataDir = fuzz::MakeScratchFolder("event-queue");
  fuzz::QuietStoreLog();
  fuzz::KeepDatabasesInMemory();
  fuzz::EmptyFolder(dataDir);
  const std::filesystem::path file = dataDir / engine::kProductAnalyticsQueueFile;
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  if (const auto rejected = engine::EventQueue::RejectedIn(file); rejected && *rejected < 0)
    Stop("a count of " + std::to_string(*rejected) + " refused events");
  fuzz::PrintStateAsJson(dataDir);

  engine::LogRelay relay;
  engine::EventQueue queue(file, "PRODUCT ANALYTICS", relay);
  if (!queue.Append(kEvent)) Stop("the queue took no event");
  std::vector<engine::QueuedEvent> batch = queue.ReadOldest(1000);
  if (batch.empty() || batch.back().body != kEvent) Stop("the event queued is not the newest");
  const std::size_t before = queue.size();
  if (!queue.Remove(batch) || queue.size() > before) Stop("the batch read was not removed");
  relay.Flush();
  return 0;
}
