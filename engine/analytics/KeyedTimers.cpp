/*
 * A stopwatch is held as banked seconds plus the stretch since it last ran on, so nothing has to
 * be updated each frame. Pausing moves the current stretch into the bank, resuming opens a new
 * one, and stopping adds up both and removes the entry.
 */
#include "engine/analytics/KeyedTimers.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {

double Now() {
  return Engine::Current().time().unscaledTime;
}

}  // namespace

void KeyedTimers::Start(std::string_view key) {
  timers_.insert_or_assign(std::string(key), Timer{Now(), 0.0, false});
}

std::int64_t KeyedTimers::Stop(std::string_view key) {
  const auto found = timers_.find(key);
  if (found == timers_.end()) return 0;
  const Timer& timer = found->second;
  // Started at 10 s, paused at 12, resumed at 20 and stopped at 21.5, it has 2 banked plus 1.5
  // running: 3500 ms.
  const double seconds = timer.banked + (timer.paused ? 0.0 : Now() - timer.startedAt);
  timers_.erase(found);
  return std::llround(seconds * 1000.0);
}

void KeyedTimers::Pause(std::string_view key) {
  const auto found = timers_.find(key);
  if (found == timers_.end() || found->second.paused) return;
  found->second.banked += Now() - found->second.startedAt;
  found->second.paused = true;
}

void KeyedTimers::Resume(std::string_view key) {
  const auto found = timers_.find(key);
  if (found == timers_.end() || !found->second.paused) return;
  found->second.startedAt = Now();
  found->second.paused = false;
}

bool KeyedTimers::IsPaused(std::string_view key) const {
  const auto found = timers_.find(key);
  return found != timers_.end() && found->second.paused;
}

}  // namespace engine
