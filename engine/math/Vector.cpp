/*
 * Compares, steps and blends vectors. The 2D and 3D MoveTowards share one template, and Lerp is
 * LerpUnclamped with its fraction passed through Clamp01.
 */
#include "engine/math/Vector.h"

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Squared, so the test needs no root: points closer than 1e-5 units count as the same.
constexpr float kSameSquaredDistance = 1e-10f;

template <typename V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
  const V toTarget = target - current;
  const float squared = glm::dot(toTarget, toTarget);
  // The zero test keeps the division below from 0/0. The sign test lets a negative step move away:
  // at distance 2 with step -3, 4 <= 9 alone would snap to the target.
  if (squared == 0.0f ||
      (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / std::sqrt(squared) * maxDistanceDelta;
}

}  // namespace

bool ApproximatelyEqual(const Vector3& a, const Vector3& b) {
  const Vector3 d = a - b;
  return glm::dot(d, d) < kSameSquaredDistance;
}

bool ApproximatelyEqual(const Vector2& a, const Vector2& b) {
  const Vector2 d = a - b;
  return glm::dot(d, d) < kSameSquaredDistance;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

}  // namespace engine
