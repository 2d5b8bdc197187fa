#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/HttpPoster.h"
#include "engine/analytics/ShutdownDeadline.h"
#include "engine/analytics/WireFormat.h"

namespace engine {

class LogRelay;

struct DeliveryOptions {
  std::string service;           // names the channel in log lines, e.g. "PRODUCT ANALYTICS"
  std::size_t capacity = 10000;  // events kept at most; beyond it the oldest are dropped
  std::size_t batchSize = 100;
  // Failed uploads wait retryMin, then twice as long after each further failure, up to
  // retryMax, unless the server said how long to wait.
  std::chrono::milliseconds retryMin{500};
  std::chrono::milliseconds retryMax{30000};
  std::chrono::milliseconds requestTimeout{10000};
  // How long a stopping worker may go on delivering what is queued (also a request already
  // in flight) before it gives up; what it could not send stays queued for the next run.
  std::chrono::milliseconds shutdownGrace{2000};
  // The moment shared with the other workers of the run, which the first of them to stop sets
  // (see ShutdownDeadline); none: the worker keeps a moment of its own.
  std::shared_ptr<ShutdownDeadline> shutdown;
};

struct DeliveryStats {
  std::uint64_t delivered = 0;       // events a server accepted
  std::uint64_t rejected = 0;        // events refused with a 4xx and dropped
  std::uint64_t overflowed = 0;      // oldest events dropped because the queue was full
  std::uint64_t failedAttempts = 0;  // uploads that are to be tried again
};

// The delivery thread of one queue: sends the oldest events in batches, in the service's wire
// format, and removes them only once a server has accepted them. Events the server names as
// invalid are dropped on their own; a batch refused as too large, or as invalid without saying
// where, is sent again in halves, down to single events, so only an event the server refuses
// on its own is lost; where the service keeps a batch's valid events and refuses only the others
// (its format says so), the batch goes once and no more. Waits between attempts run on the
// game's clock, which the game thread
// hands over every frame. Without an address or a key it holds everything. It touches nothing
// but the queue, its poster and the relay; every public method is for the game thread.
class DeliveryWorker {
 public:
  DeliveryWorker(EventQueue& queue, LogRelay& relay, std::unique_ptr<WireFormat> format,
                 DeliveryOptions options);
  // Delivers what it can until the run's shutdown deadline, then joins the thread.
  ~DeliveryWorker();
  DeliveryWorker(const DeliveryWorker&) = delete;
  DeliveryWorker& operator=(const DeliveryWorker&) = delete;

  // An empty address or key holds delivery.
  void SetUrl(std::string url);
  void SetKey(std::string key);
  void SetSecret(std::string secret);
  // Also writes a line for every delivery and every failed attempt.
  void SetVerbose(bool verbose) { verbose_ = verbose; }
  // New events are in the queue.
  void Notify();
  // The game's unscaled clock, once a frame: a wait that has run out ends.
  void Tick(std::chrono::milliseconds now);

  DeliveryStats stats() const;

 private:
  enum class Attempt { Sent, Empty, Failed, Held, Stopped };
  struct Work {
    DeliveryTarget target;
    bool stopping = false;
  };

  void Run();
  Work WaitForWork(bool moreQueued);
  void KeepQueueWithinCapacity();
  Attempt SendOldest(const DeliveryTarget& target);
  Attempt Send(const DeliveryTarget& target, std::span<const QueuedEvent> part);
  Attempt Follow(const DeliveryTarget& target, std::span<const QueuedEvent> part,
                 const WireVerdict& verdict);
  // Drops events a server refused, with a line and in the counts.
  Attempt Drop(std::span<const QueuedEvent> part, const std::string& problem);
  // Lets go of a batch whose valid events the server kept, counting the ones it refused.
  Attempt Settle(std::span<const QueuedEvent> part, const WireVerdict& verdict);
  Attempt DropNamed(const DeliveryTarget& target, std::span<const QueuedEvent> part,
                    const WireVerdict& verdict);
  // Takes a batch the server is done with out of the queue.
  Attempt Forget(std::span<const QueuedEvent> batch);
  Attempt Fail(const std::string& what, const WireVerdict& verdict);
  void ScheduleRetry();
  void Drain(const DeliveryTarget& target);
  bool ShouldAbandon() const;
  std::chrono::milliseconds Now() const { return std::chrono::milliseconds(gameNow_.load()); }
  // A line only for verbose workers.
  void Note(std::string text);

  EventQueue& queue_;
  LogRelay& relay_;
  const std::unique_ptr<WireFormat> format_;
  const DeliveryOptions options_;
  HttpPoster poster_;

  std::mutex mutex_;
  std::condition_variable wake_;
  DeliveryTarget target_;
  bool signalled_ = false;
  bool stopping_ = false;

  std::atomic<bool> verbose_{false};
  std::atomic<bool> stopRequested_{false};
  const std::shared_ptr<ShutdownDeadline> shutdown_;
  std::atomic<std::int64_t> gameNow_{0};
  std::atomic<std::int64_t> retryAt_{-1};  // game milliseconds; -1 while nothing waits
  std::atomic<std::uint64_t> delivered_{0};
  std::atomic<std::uint64_t> rejected_{0};
  std::atomic<std::uint64_t> overflowed_{0};
  std::atomic<std::uint64_t> failedAttempts_{0};
  // The delivery thread's own.
  std::chrono::milliseconds nextDelay_{0};
  std::optional<std::chrono::milliseconds> askedDelay_;
  std::string lastFailure_;
  std::optional<DeliveryTarget> opened_;  // the target the format has been opened for
  bool held_ = false;                     // the server asked for nothing more for opened_

  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
