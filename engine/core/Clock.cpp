/*
 * Gives frame times in seconds, measured from the steady clock or advanced by a set step.
 */
#include "engine/core/Clock.h"

namespace engine {

double SystemClock::Tick() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double SteppedClock::Tick() {
  now_ += step_ + pending_;
  pending_ = 0.0;
  return now_;
}

}  // namespace engine
