/*
 * Computes an explosion's push on one body, taking the falloff from the true centre but the
 * direction from a lowered one.
 */
#include "engine/physics/ExplosionForce.h"

#include <glm/geometric.hpp>

namespace engine {

std::optional<Vector3> ExplosionPush(float force, const Vector3& center, float radius,
                                     float upwardsModifier, const Vector3& target) {
  const float distance = glm::length(target - center);
  if (radius > 0.0f && distance > radius) return std::nullopt;
  // With radius 10 and distance 4 the push keeps 0.6 of the force; at exactly the radius it is a
  // zero vector, not nullopt.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  const Vector3 lowered = center - Vectors::up * upwardsModifier;
  Vector3 direction = target - lowered;
  const float length = glm::length(direction);
  // A body sitting exactly on the lowered centre is thrown straight up.
  direction = length > 0.0f ? direction / length : Vectors::up;
  return direction * (force * falloff);
}

}  // namespace engine
