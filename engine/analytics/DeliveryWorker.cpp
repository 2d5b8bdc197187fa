/*
 * Sends queued events in batches from a thread of its own. The public methods only change the
 * target or raise a signal under the mutex; Run wakes on it, trims the queue and makes one attempt
 * through SendOldest. Send posts a batch, the wire format judges the answer, and Follow acts on
 * the verdict, which may mean calling Send again with fewer events. Events leave the queue only
 * through Forget or by trimming, so whatever fails stays there for a later attempt. Retries wait
 * for the game's clock, which Tick brings in.
 */
#include "engine/analytics/DeliveryWorker.h"

#include <algorithm>

#include "engine/analytics/LogRelay.h"

namespace engine {
namespace {

using Action = WireVerdict::Action;

std::string Events(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " event" : " events");
}

}  // namespace

// The thread enters Run as soon as it is built, so thread_ has to be declared after every member
// Run uses.
DeliveryWorker::DeliveryWorker(EventQueue& queue, LogRelay& relay,
                               std::unique_ptr<WireFormat> format, DeliveryOptions options)
    : queue_(queue),
      relay_(relay),
      format_(std::move(format)),
      options_(std::move(options)),
      poster_(options_.requestTimeout),
      shutdown_(options_.shutdown ? options_.shutdown : std::make_shared<ShutdownDeadline>()),
      thread_([this] { Run(); }) {}

DeliveryWorker::~DeliveryWorker() {
  // The deadline starts before stopRequested_ is set, because ShouldAbandon asks for it as soon as
  // it sees that flag. A request under way polls stopRequested_ without the mutex, while stopping_
  // changes under the mutex so that the waiting thread cannot miss the wake-up.
  shutdown_->Start(options_.shutdownGrace);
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
    target_.url = std::move(url);
    signalled_ = true;
  }
  wake_.notify_one();
}

void DeliveryWorker::SetKey(std::string key) {
  {
    const std::lock_guard lock(mutex_);
    target_.key = std::move(key);
    signalled_ = true;
  }
  wake_.notify_one();
}

void DeliveryWorker::SetSecret(std::string secret) {
  {
    const std::lock_guard lock(mutex_);
    target_.secret = std::move(secret);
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

// A retryAt_ below 0 means no retry is planned. With a retry due at 5000, a tick at 4990 does
// nothing and one at 5000 wakes the thread.
void DeliveryWorker::Tick(std::chrono::milliseconds now) {
  gameNow_ = now.count();
  const std::int64_t due = retryAt_.load();
  if (due >= 0 && now.count() >= due) Notify();
}

DeliveryStats DeliveryWorker::stats() const {
  return {delivered_.load(), rejected_.load(), overflowed_.load(), failedAttempts_.load()};
}

void DeliveryWorker::Run() {
  bool moreQueued = false;
  for (;;) {
    const Work work = WaitForWork(moreQueued);
    moreQueued = false;
    // Done on every wake-up, even while a retry is pending or no target is usable, since events
    // keep arriving then too.
    KeepQueueWithinCapacity();
    queue_.CheckpointIfGrown();
    const std::int64_t due = retryAt_.load();
    const bool waiting = due >= 0 && Now().count() < due;
    if (work.stopping) {
      // A server that has just failed gets no extra attempt on the way out.
      if (!waiting) Drain(work.target);
      return;
    }
    // A new event during the wait after a failure wakes the thread but does not shorten that wait.
    if (waiting || !format_->CanSend(work.target)) continue;
    // Cleared before the attempt, or every later tick would wake the thread again; a failure sets
    // it anew.
    retryAt_ = -1;
    switch (SendOldest(work.target)) {
      case Attempt::Sent:
        nextDelay_ = std::chrono::milliseconds(0);
        // Makes the next wait return at once, so a backlog goes out batch after batch without new
        // signals.
        moreQueued = queue_.size() > 0;
        break;
      case Attempt::Failed:
        ScheduleRetry();
        break;
      // None of these plans a retry: the thread sleeps until the next signal.
      case Attempt::Empty:
      case Attempt::Held:
      case Attempt::Stopped:
        break;
    }
  }
}

// Several signals before a wake-up count as one. The target is returned as a copy, so sending
// never holds the mutex and the setters do not block on the network.
DeliveryWorker::Work DeliveryWorker::WaitForWork(bool moreQueued) {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return stopping_ || signalled_ || moreQueued; });
  signalled_ = false;
  return {target_, stopping_};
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

// The delay doubles from retryMin up to retryMax: with 1 s and 5 s it runs 1, 2, 4, 5, 5. A delay
// the server asked for replaces it for this retry, but the doubling goes on underneath.
void DeliveryWorker::ScheduleRetry() {
  nextDelay_ =
      nextDelay_.count() == 0 ? options_.retryMin : std::min(nextDelay_ * 2, options_.retryMax);
  const std::chrono::milliseconds delay = askedDelay_.value_or(nextDelay_);
  retryAt_ = (Now() + delay).count();
  Note(options_.service + " -> " + lastFailure_ + ", retrying in " + std::to_string(delay.count()) +
       " ms");
}

DeliveryWorker::Attempt DeliveryWorker::SendOldest(const DeliveryTarget& target) {
  // An open session and a hold both belong to one target; a new address, key or secret ends them
  // and allows a fresh try.
  if (opened_ != target) {
    opened_.reset();
    held_ = false;
  }
  if (held_) return Attempt::Held;
  const std::vector<QueuedEvent> batch = queue_.ReadOldest(options_.batchSize);
  // Tested before the session is opened, so an empty queue causes no request.
  if (batch.empty()) return Attempt::Empty;
  if (!opened_) {
    const WireVerdict opening = format_->Open(poster_, target, [this] { return ShouldAbandon(); });
    switch (opening.action) {
      case Action::Delivered:
        opened_ = target;
        break;
      case Action::Retry:
        return Fail("opening the session failed (" + opening.problem + ")", opening);
      case Action::Abandoned:
        return Attempt::Stopped;
      default:
        // Recorded although opening was refused: otherwise the next call would see a different
        // target and lift the hold.
        opened_ = target;
        return Follow(target, batch, WireVerdict::Of(Action::Hold, opening.problem));
    }
  }
  return Send(target, batch);
}

DeliveryWorker::Attempt DeliveryWorker::Send(const DeliveryTarget& target,
                                             std::span<const QueuedEvent> part) {
  const PostResult result =
      poster_.Post(format_->Batch(target, part), [this] { return ShouldAbandon(); });
  return Follow(target, part, format_->Judge(target, result, part.size()));
}

DeliveryWorker::Attempt DeliveryWorker::Follow(const DeliveryTarget& target,
                                               std::span<const QueuedEvent> part,
                                               const WireVerdict& verdict) {
  const std::string events = Events(part.size());
  switch (verdict.action) {
    case Action::Delivered: {
      // Counted last, so whoever sees the count also sees the queue and the log without them.
      const Attempt attempt = Forget(part);
      Note(options_.service + " -> delivered " + events);
      delivered_ += part.size();
      return attempt;
    }
    case Action::DropSome:
      return DropNamed(target, part, verdict);
    case Action::Kept:
      return Settle(part, verdict);
    // If the third of 8 events is bad, the posts carry events 1-8, 1-4, 1-2, 3-4, 3, 4 and 5-8.
    // When the first half ends in anything but Sent, the second is not tried and stays queued.
    case Action::Split:
      // The halves go out one after the other, down to the event at fault, so a bad event
      // costs only itself.
      if (part.size() > 1) {
        const std::size_t half = part.size() / 2;
        const Attempt first = Send(target, part.first(half));
        return first == Attempt::Sent ? Send(target, part.subspan(half)) : first;
      }
      return Drop(part, verdict.problem);
    case Action::Drop:
      return Drop(part, verdict.problem);
    case Action::Retry:
      return Fail("delivery of " + events + " failed (" + verdict.problem + ")", verdict);
    case Action::Hold:
      held_ = true;
      relay_.Post(LogLevel::Error, options_.service + " ERROR -> " + verdict.problem);
      return Attempt::Held;
    case Action::Abandoned:
      break;
  }
  return Attempt::Stopped;
}

// The verdict names events by their index in this part. With 1 and 3 refused out of 0 to 4, those
// two are dropped and 0, 2 and 4 go out again as a new batch with its own verdict. That batch is
// always smaller, so the repetition ends.
DeliveryWorker::Attempt DeliveryWorker::DropNamed(const DeliveryTarget& target,
                                                  std::span<const QueuedEvent> part,
                                                  const WireVerdict& verdict) {
  std::vector<QueuedEvent> rest;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const auto refused = verdict.refused.find(i);
    if (refused == verdict.refused.end()) {
      rest.push_back(part[i]);
      continue;
    }
    if (Drop(part.subspan(i, 1), verdict.problem + ": " + refused->second) != Attempt::Sent)
      return Attempt::Failed;
  }
  if (rest.size() == part.size())  // it named none of these: find them by halves instead
    return Follow(target, part, WireVerdict::Of(Action::Split, verdict.problem));
  if (rest.empty()) return Attempt::Sent;
  return Send(target, rest);
}

DeliveryWorker::Attempt DeliveryWorker::Settle(std::span<const QueuedEvent> part,
                                               const WireVerdict& verdict) {
  const Attempt attempt = Forget(part);
  // An answer that does not say how many it refused may have refused them all.
  const std::size_t refused = std::min(verdict.refusedCount.value_or(part.size()), part.size());
  queue_.CountRejected(refused);
  relay_.Post(
      LogLevel::Error,
      options_.service + " ERROR -> " + Events(part.size()) + " sent, " +
          (verdict.refusedCount ? std::to_string(refused) : std::string("an unknown number")) +
          " failed validation (" + verdict.problem + "); the batch is not sent again");
  delivered_ += part.size() - refused;
  rejected_ += refused;
  return attempt;
}

// Returns Sent when the events have left the queue, although they were refused, so that callers
// carry on with the rest.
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
  // A delay from an earlier answer has nothing to do with this failure, so the doubling delay
  // applies.
  askedDelay_.reset();
  return Attempt::Failed;
}

// Leaves the reason and any delay the server asked for to ScheduleRetry, which Run calls on
// Failed.
DeliveryWorker::Attempt DeliveryWorker::Fail(const std::string& what, const WireVerdict& verdict) {
  lastFailure_ = what;
  askedDelay_ = verdict.retryAfter;
  ++failedAttempts_;
  return Attempt::Failed;
}

// Sends batch after batch until one attempt ends in anything but Sent or the deadline passes;
// nothing is retried here, and the rest stays in the queue.
void DeliveryWorker::Drain(const DeliveryTarget& target) {
  if (!format_->CanSend(target)) return;
  while (!ShouldAbandon() && SendOldest(target) == Attempt::Sent) {
  }
}

// In normal running this is false, so a request is cut short only after the destructor has begun
// and its grace is used up.
bool DeliveryWorker::ShouldAbandon() const {
  return stopRequested_ && shutdown_->Passed();
}

void DeliveryWorker::Note(std::string text) {
  if (verbose_) relay_.Post(LogLevel::Info, std::move(text));
}

}  // namespace engine
