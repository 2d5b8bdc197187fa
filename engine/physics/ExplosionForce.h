#pragma once

#include <optional>

#include "engine/math/Vector.h"

namespace engine {

// The push an explosion gives a body whose centre of mass is at `target`: force × (1 − distance /
// radius) along the direction from the centre lowered by `upwardsModifier` to the body. Nothing
// beyond the radius; a radius of 0 reaches everywhere at full force.
std::optional<Vector3> ExplosionPush(float force, const Vector3& center, float radius,
                                     float upwardsModifier, const Vector3& target);

}  // namespace engine
