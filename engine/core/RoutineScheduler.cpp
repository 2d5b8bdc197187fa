#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // The game throws nothing of its own; a library exception ends just this routine.
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("ROUTINE ERROR -> ") + error.what());
  } catch (...) {
    Log::Error("ROUTINE ERROR -> unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& entry : entries_) entry.handle.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  const RoutineId id = nextId_++;
  entries_.push_back({id, Ref<Behaviour>(owner), handle, time_.frameCount, 0.0});
  // Runs to its first wait now.
  Step(entries_.size() - 1);
  Compact();
  return id;
}

void RoutineScheduler::Step(std::size_t index) {
  // Entries are only erased by Compact, which waits while any routine runs, so `index` stays
  // valid even if the routine starts or stops others.
  Routine::Handle handle = entries_[index].handle;
  ++executing_;
  handle.resume();
  --executing_;
  Entry& entry = entries_[index];
  if (handle.done()) {
    entry.stopped = true;
    return;
  }
  entry.suspendedFrame = time_.frameCount;
  const RoutineWait& wait = handle.promise().wait;
  entry.waitStart = wait.kind == RoutineWait::Kind::RealSeconds ? time_.unscaledTime : time_.time;
}

bool RoutineScheduler::Due(const Entry& entry) const {
  if (time_.frameCount <= entry.suspendedFrame) return false;
  const RoutineWait& wait = entry.handle.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledSeconds:
      return Reached(time_.time, entry.waitStart + wait.seconds);
    case RoutineWait::Kind::RealSeconds:
      return Reached(time_.unscaledTime, entry.waitStart + wait.seconds);
  }
  return false;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& entry : entries_) {
    if (entry.id == id) entry.stopped = true;
  }
  Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  bool any = false;
  for (Entry& entry : entries_) {
    if (entry.owner.Get() == &owner) entry.stopped = any = true;
  }
  if (any) Compact();
}

void RoutineScheduler::Resume() {
  ++executing_;
  // Routines started during this pass wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (entries_[i].stopped) continue;
    if (!entries_[i].owner) {
      entries_[i].stopped = true;
      continue;
    }
    if (Due(entries_[i])) Step(i);
  }
  --executing_;
  Compact();
}

void RoutineScheduler::Compact() {
  // A routine that is running (or whose caller is) cannot have its frame freed under it.
  if (executing_ > 0) return;
  std::erase_if(entries_, [](Entry& entry) {
    if (!entry.stopped) return false;
    entry.handle.destroy();
    return true;
  });
}

}  // namespace engine
