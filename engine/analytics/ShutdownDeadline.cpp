/*
 * One point in time shared by whoever must stop: the first Start fixes it and later calls cannot
 * extend it. Passed stays false until then.
 */
#include "engine/analytics/ShutdownDeadline.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

ShutdownDeadline::ShutdownDeadline(Clock clock) : clock_(std::move(clock)) {}

void ShutdownDeadline::Start(std::chrono::milliseconds grace) {
  const std::lock_guard lock(mutex_);
  if (!at_) at_ = clock_() + grace;
}

bool ShutdownDeadline::Passed() const {
  const std::lock_guard lock(mutex_);
  return at_ && clock_() >= *at_;
}

std::shared_ptr<ShutdownDeadline> RunShutdown::Deadline() {
  return Engine::Current().Service<RunShutdown>().deadline_;
}

}  // namespace engine
