/*
 * Moves one due time forward by a period per call, restarting from `now` when it lags by more than
 * a period.
 */
#include "app/FramePacer.h"

namespace korvandel {

FramePacer::Clock::time_point FramePacer::Next(Clock::duration period, Clock::time_point now) {
  due_ += period;
  if (now - due_ > period) due_ = now;
  return due_;
}

}  // namespace korvandel
