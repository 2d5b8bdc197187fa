#include "engine/analytics/DeliveryWorker.h"

#include <algorithm>

#include "engine/analytics/EventProperties.h"
#include "engine/analytics/LogRelay.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

std::string Events(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " event" : " events");
}

}  // namespace

DeliveryWorker::DeliveryWorker(EventQueue& queue, LogRelay& relay, DeliveryOptions options)
    : queue_(queue),
      relay_(relay),
      options_(std::move(options)),
      poster_(options_.requestTimeout),
      thread_([this] { Run(); }) {}

DeliveryWorker::~DeliveryWorker() {
  abandonAt_ = (SteadyClock::now() + options_.shutdownGrace).time_since_epoch().count();
  stopRequested_ = true;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void DeliveryWorker::SetUrl(std::string url) {
  {
    const std::lock_guard lock(mutex_);
    url_ = std::move(url);
    signalled_ = true;
  }
  wake_.notify_one();
}

void DeliveryWorker::SetKey(std::string key) {
  {
    const std::lock_guard lock(mutex_);
    key_ = std::move(key);
    signalled_ = true;
  }
  wake_.notify_one();
}

void DeliveryWorker::Notify() {
  {
    const std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  wake_.notify_one();
}

DeliveryStats DeliveryWorker::stats() const {
  return {delivered_.load(), rejected_.load(), overflowed_.load(), failedAttempts_.load()};
}

void DeliveryWorker::Run() {
  std::optional<SteadyClock::time_point> retryAt;
  bool moreQueued = false;
  for (;;) {
    const Target target = WaitForWork(retryAt, moreQueued);
    moreQueued = false;
    KeepQueueWithinCapacity();
    queue_.CheckpointIfGrown();
    if (target.stopping) {
      // A server that has just failed gets no extra attempt on the way out.
      if (!retryAt || SteadyClock::now() >= *retryAt) Drain(target);
      return;
    }
    if (retryAt && SteadyClock::now() < *retryAt) continue;
    if (target.url.empty() || target.key.empty()) continue;
    retryAt.reset();
    switch (SendOldest(target)) {
      case Attempt::Sent:
        nextDelay_ = std::chrono::milliseconds(0);
        moreQueued = queue_.size() > 0;
        break;
      case Attempt::Failed:
        nextDelay_ = nextDelay_.count() == 0 ? options_.retryMin
                                             : std::min(nextDelay_ * 2, options_.retryMax);
        retryAt = SteadyClock::now() + nextDelay_;
        Note(options_.service + " -> " + lastFailure_ + ", retrying in " +
             std::to_string(nextDelay_.count()) + " ms");
        break;
      case Attempt::Empty:
      case Attempt::Stopped:
        break;
    }
  }
}

DeliveryWorker::Target DeliveryWorker::WaitForWork(
    const std::optional<SteadyClock::time_point>& retryAt, bool moreQueued) {
  std::unique_lock lock(mutex_);
  const auto ready = [&] { return stopping_ || signalled_ || moreQueued; };
  if (retryAt)
    wake_.wait_until(lock, *retryAt, ready);
  else
    wake_.wait(lock, ready);
  signalled_ = false;
  return {url_, key_, stopping_};
}

void DeliveryWorker::KeepQueueWithinCapacity() {
  const std::size_t dropped = queue_.TrimTo(options_.capacity);
  if (dropped == 0) return;
  // One line when the queue first fills up; after that the count tells the rest.
  if (overflowed_ == 0)
    relay_.Post(LogLevel::Error, options_.service + " ERROR -> the queue is full (" +
                                     std::to_string(options_.capacity) +
                                     " events), the oldest are being dropped");
  overflowed_ += dropped;
}

DeliveryWorker::Attempt DeliveryWorker::SendOldest(const Target& target) {
  const std::vector<QueuedEvent> batch = queue_.ReadOldest(options_.batchSize);
  if (batch.empty()) return Attempt::Empty;
  const PostResult result =
      poster_.Post(target.url, BatchBody(target.key, batch), [this] { return ShouldAbandon(); });
  const std::string events = Events(batch.size());
  switch (result.outcome) {
    case PostResult::Outcome::Delivered: {
      // Counted last, so whoever sees the count also sees the queue and the log without them.
      const Attempt attempt = Forget(batch);
      Note(options_.service + " -> delivered " + events);
      delivered_ += batch.size();
      return attempt;
    }
    case PostResult::Outcome::Rejected: {
      const Attempt attempt = Forget(batch);
      relay_.Post(LogLevel::Error, options_.service + " ERROR -> the server refused a batch of " +
                                       events + " (" + result.problem + "); the batch is dropped");
      rejected_ += batch.size();
      return attempt;
    }
    case PostResult::Outcome::Retry:
      lastFailure_ = "delivery of " + events + " failed (" + result.problem + ")";
      ++failedAttempts_;
      return Attempt::Failed;
    case PostResult::Outcome::Abandoned:
      break;
  }
  return Attempt::Stopped;
}

DeliveryWorker::Attempt DeliveryWorker::Forget(const std::vector<QueuedEvent>& batch) {
  if (queue_.Remove(batch)) return Attempt::Sent;
  // The batch would only go out again at once, and again: wait as after a failure.
  lastFailure_ = "the queue kept a batch it should have let go";
  return Attempt::Failed;
}

void DeliveryWorker::Drain(const Target& target) {
  if (target.url.empty() || target.key.empty()) return;
  while (!ShouldAbandon() && SendOldest(target) == Attempt::Sent) {
  }
}

bool DeliveryWorker::ShouldAbandon() const {
  return stopRequested_ && SteadyClock::now().time_since_epoch().count() >= abandonAt_;
}

std::string DeliveryWorker::BatchBody(const std::string& key,
                                      const std::vector<QueuedEvent>& batch) const {
  // The events are stored as finished JSON, so a batch is put together without parsing them.
  std::string body = "{" + DumpJson(options_.keyField) + ":" + DumpJson(key) + ",\"events\":[";
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (i > 0) body += ',';
    body += batch[i].body;
  }
  body += "]}";
  return body;
}

void DeliveryWorker::Note(std::string text) {
  if (verbose_) relay_.Post(LogLevel::Info, std::move(text));
}

}  // namespace engine
