#include "engine/math/Mathf.h"

#include <algorithm>
#include <limits>

namespace engine {

float Clamp(float value, float min, float max) {
  return std::min(std::max(value, min), max);
}

int Clamp(int value, int min, int max) {
  return std::min(std::max(value, min), max);
}

float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8.0f);
}

// std::nearbyint follows the current rounding mode, which is round-half-to-even unless some
// code changed it; the game never does. A value beyond the int range (a huge saved balance)
// shows as the nearest int rather than wrapping round, and NaN shows as 0.
int RoundToInt(float value) {
  const float rounded = std::nearbyint(value);
  if (std::isnan(rounded)) return 0;
  // 2^31 is exact as a float; every float below it converts without overflow.
  constexpr float kLimit = 2147483648.0f;
  if (rounded >= kLimit) return std::numeric_limits<int>::max();
  if (rounded < -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace engine
