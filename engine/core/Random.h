#pragma once

#include <cstdint>

namespace engine {

// The one random generator of the game; seeding it replays a run exactly.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Inclusive of both ends.
  static float Range(float min, float max);
  // Includes `min`, excludes `max`; returns `min` when the range is empty.
  static int Range(int min, int max);
  // A float from 0 to 1, both included.
  static float value();
};

}  // namespace engine
