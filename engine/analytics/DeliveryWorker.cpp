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
  return Send(target, batch);
}

DeliveryWorker::Attempt DeliveryWorker::Send(const Target& target,
                                             std::span<const QueuedEvent> part) {
  const PostResult result =
      poster_.Post(target.url, BatchBody(target.key, part), [this] { return ShouldAbandon(); });
  const std::string events = Events(part.size());
  switch (result.outcome) {
    case PostResult::Outcome::Delivered: {
      // Counted last, so whoever sees the count also sees the queue and the log without them.
      const Attempt attempt = Forget(part);
      Note(options_.service + " -> delivered " + events);
      delivered_ += part.size();
      return attempt;
    }
    case PostResult::Outcome::Rejected:
      // Too large, or invalid somewhere: the halves go out one after the other, down to the
      // event at fault, so a bad event costs only itself.
      if (part.size() > 1 && (result.status == 413 || result.status == 400)) {
        const std::size_t half = part.size() / 2;
        const Attempt first = Send(target, part.first(half));
        return first == Attempt::Sent ? Send(target, part.subspan(half)) : first;
      }
      return Drop(part, result.problem);
    case PostResult::Outcome::Retry:
      lastFailure_ = "delivery of " + events + " failed (" + result.problem + ")";
      ++failedAttempts_;
      return Attempt::Failed;
    case PostResult::Outcome::Abandoned:
      break;
  }
  return Attempt::Stopped;
}

DeliveryWorker::Attempt DeliveryWorker::Drop(std::span<const QueuedEvent> part,
                                             const std::string& problem) {
  const Attempt attempt = Forget(part);
  queue_.CountRejected(part.size());
  relay_.Post(LogLevel::Error, part.size() == 1
                                   ? options_.service + " ERROR -> the server refused the event " +
                                         part.front().body + " (" + problem + "); it is dropped"
                                   : options_.service + " ERROR -> the server refused a batch of " +
                                         Events(part.size()) + " (" + problem +
                                         "); the batch is dropped");
  rejected_ += part.size();
  return attempt;
}

DeliveryWorker::Attempt DeliveryWorker::Forget(std::span<const QueuedEvent> batch) {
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
                                      std::span<const QueuedEvent> batch) const {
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
