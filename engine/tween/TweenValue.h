#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// The kinds of value a tween can move.
template <typename T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

// What a tween animates: it reads where it starts when the tween starts and writes the value
// for an eased progress.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  virtual void Capture() = 0;
  // `progress` runs from 0 (start) to 1 (target) and beyond for eases that overshoot.
  virtual void Apply(float progress, bool snapping) = 0;
};

namespace detail {

// Unclamped, so back and elastic eases overshoot the target as they should.
inline float Interpolate(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector2 Interpolate(const Vector2& a, const Vector2& b, float t) {
  return a + (b - a) * t;
}
inline Vector3 Interpolate(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}
inline Color Interpolate(const Color& a, const Color& b, float t) {
  return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t),
          Interpolate(a.a, b.a, t)};
}
// Slerp turns the shorter way round: 350 degrees to 10 degrees passes through 0.
inline Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, t);
}

// Whole numbers, rounded like everything the game displays: half to even.
inline float Snap(float value) {
  return std::nearbyint(value);
}
template <glm::length_t N>
glm::vec<N, float> Snap(glm::vec<N, float> value) {
  for (glm::length_t i = 0; i < N; ++i) value[i] = Snap(value[i]);
  return value;
}
// Colours and rotations have no whole-number form; snapping leaves them alone.
inline Color Snap(const Color& value) {
  return value;
}
inline Quaternion Snap(const Quaternion& value) {
  return value;
}

}  // namespace detail

// A value reached through a getter and a setter.
template <Tweenable T>
class PropertyTween final : public TweenValue {
 public:
  PropertyTween(std::function<T()> getter, std::function<void(T)> setter, T to)
      : getter_(std::move(getter)), setter_(std::move(setter)), from_(to), to_(to) {}

  void Capture() override { from_ = getter_(); }
  void Apply(float progress, bool snapping) override {
    const T value = detail::Interpolate(from_, to_, progress);
    setter_(snapping ? detail::Snap(value) : value);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_;
  T to_;
};

}  // namespace engine
