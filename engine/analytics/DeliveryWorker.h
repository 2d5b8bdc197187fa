#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/HttpPoster.h"

namespace engine {

class LogRelay;

struct DeliveryOptions {
  std::string service;           // names the channel in log lines, e.g. "PRODUCT ANALYTICS"
  std::string keyField;          // the member of each batch that carries the project key
  std::size_t capacity = 10000;  // events kept at most; beyond it the oldest are dropped
  std::size_t batchSize = 100;
  // Failed uploads wait retryMin, then twice as long after each further failure, up to
  // retryMax.
  std::chrono::milliseconds retryMin{500};
  std::chrono::milliseconds retryMax{30000};
  std::chrono::milliseconds requestTimeout{10000};
  // How long a stopping worker may go on delivering what is queued (also a request already
  // in flight) before it gives up; what it could not send stays queued for the next run.
  std::chrono::milliseconds shutdownGrace{2000};
};

struct DeliveryStats {
  std::uint64_t delivered = 0;       // events a server accepted
  std::uint64_t rejected = 0;        // events refused with a 4xx and dropped
  std::uint64_t overflowed = 0;      // oldest events dropped because the queue was full
  std::uint64_t failedAttempts = 0;  // uploads that are to be tried again
};

// The delivery thread of one queue: sends the oldest events in batches as JSON to the
// configured address and removes them only once a server has accepted them. A batch refused
// as too large (413) or invalid (400) is sent again in halves, down to single events, so only
// an event the server refuses on its own is dropped. Without an
// address or a key it holds everything. It touches nothing but the queue, its poster and the
// relay; every public method is for the game thread.
class DeliveryWorker {
 public:
  DeliveryWorker(EventQueue& queue, LogRelay& relay, DeliveryOptions options);
  // Delivers what it can within the shutdown grace, then joins the thread.
  ~DeliveryWorker();
  DeliveryWorker(const DeliveryWorker&) = delete;
  DeliveryWorker& operator=(const DeliveryWorker&) = delete;

  // An empty address or key holds delivery.
  void SetUrl(std::string url);
  void SetKey(std::string key);
  // Also writes a line for every delivery and every failed attempt.
  void SetVerbose(bool verbose) { verbose_ = verbose; }
  // New events are in the queue.
  void Notify();

  DeliveryStats stats() const;

 private:
  enum class Attempt { Sent, Empty, Failed, Stopped };
  struct Target {
    std::string url;
    std::string key;
    bool stopping = false;
  };

  void Run();
  Target WaitForWork(const std::optional<std::chrono::steady_clock::time_point>& retryAt,
                     bool moreQueued);
  void KeepQueueWithinCapacity();
  Attempt SendOldest(const Target& target);
  Attempt Send(const Target& target, std::span<const QueuedEvent> part);
  // Drops events a server refused, with a line and in the counts.
  Attempt Drop(std::span<const QueuedEvent> part, const std::string& problem);
  // Takes a batch the server is done with out of the queue.
  Attempt Forget(std::span<const QueuedEvent> batch);
  void Drain(const Target& target);
  bool ShouldAbandon() const;
  std::string BatchBody(const std::string& key, std::span<const QueuedEvent> batch) const;
  // A line only for verbose workers.
  void Note(std::string text);

  EventQueue& queue_;
  LogRelay& relay_;
  const DeliveryOptions options_;
  HttpPoster poster_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::string url_;
  std::string key_;
  bool signalled_ = false;
  bool stopping_ = false;

  std::atomic<bool> verbose_{false};
  std::atomic<bool> stopRequested_{false};
  std::atomic<std::chrono::steady_clock::rep> abandonAt_{0};
  std::atomic<std::uint64_t> delivered_{0};
  std::atomic<std::uint64_t> rejected_{0};
  std::atomic<std::uint64_t> overflowed_{0};
  std::atomic<std::uint64_t> failedAttempts_{0};
  // The delivery thread's own.
  std::chrono::milliseconds nextDelay_{0};
  std::string lastFailure_;

  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace engine
