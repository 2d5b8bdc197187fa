#pragma once

namespace game::Utils {

// The vector component (0, 1, 2) that an axis enumeration with values X = 0, Y = 1, Z = 2
// names, or -1 for any other value, which moves nothing.
template <typename AxisEnum>
constexpr int AxisIndex(AxisEnum axis) {
  const int index = static_cast<int>(axis);
  return index >= 0 && index <= 2 ? index : -1;
}

// Small maths shared by presentation code. The waves run on the fixed-step clock, so they
// advance in physics steps and stand still when the time scale is 0.
class SimpleMath {
 public:
  // Where `value` lies between `min` and `max`: 0 at min, 1 at max, unclamped. Equal bounds
  // divide by zero and give a non-finite result.
  static float NormalizeFloat(float value, float min, float max);
  // amplitude * sin(pi * frequency * fixedTime): one full wave every 2 / frequency seconds.
  static float Sin(float frequency, float amplitude);
  static float Cos(float frequency, float amplitude);
};

}  // namespace game::Utils
