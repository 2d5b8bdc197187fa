#pragma once

#include <chrono>

namespace engine {

// Where the frame loop gets real time from: each tick is the start of a new frame.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock started, taken at the start of a frame.
  virtual double Tick() = 0;
};

// Wall-clock time, for a windowed game.
class SystemClock final : public Clock {
 public:
  double Tick() override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Advances by a fixed step every frame, as fast as the CPU allows: tests and the headless
// player. `Skip` adds a one-off stall, as a slow frame would.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(double step = 1.0 / 60.0) : step_(step) {}
  double Tick() override;
  void Skip(double seconds) { pending_ += seconds; }
  double step() const { return step_; }
  void step(double value) { step_ = value; }

 private:
  double step_;
  double now_ = 0.0;
  double pending_ = 0.0;
};

}  // namespace engine
