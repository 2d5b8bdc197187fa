#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/EngineService.h"

namespace engine {

// The one moment by which every analytics delivery of a run gives up once the game quits. The
// first delivery worker to stop starts it, its grace from then; the workers that stop after it
// keep that moment, so quitting takes at most one grace however many services are waiting for
// an unreachable server. Any thread.
class ShutdownDeadline {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit ShutdownDeadline(Clock clock = std::chrono::steady_clock::now);

  // Starts the count the first time; later calls change nothing.
  void Start(std::chrono::milliseconds grace);
  // The count has started and run out.
  bool Passed() const;

 private:
  const Clock clock_;
  mutable std::mutex mutex_;
  std::optional<std::chrono::steady_clock::time_point> at_;
};

// The engine's ShutdownDeadline, shared by the delivery workers of all its analytics clients.
// Made on first use; a test makes it first to give it a clock of its own.
class RunShutdown final : public EngineService {
 public:
  explicit RunShutdown(ShutdownDeadline::Clock clock = std::chrono::steady_clock::now)
      : deadline_(std::make_shared<ShutdownDeadline>(std::move(clock))) {}

  static std::shared_ptr<ShutdownDeadline> Deadline();

 private:
  std::shared_ptr<ShutdownDeadline> deadline_;
};

}  // namespace engine
