#pragma once

namespace engine {

// Whether `elapsed` seconds, summed from frame times, have reached a duration that was given
// in float seconds. A float such as 0.1f lies a little above its decimal value
// (0.10000000149), by more than the sum's own rounding, so a 0.1 s wait at 60 frames a second
// would slip to its seventh frame; a microsecond of slack keeps it on the sixth.
inline bool ReachedDuration(double elapsed, double duration) {
  return elapsed >= duration - 1e-6;
}

}  // namespace engine
