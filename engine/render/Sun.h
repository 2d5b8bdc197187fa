#pragma once

#include <glm/geometric.hpp>

#include "engine/math/Vector.h"

namespace engine {

// Towards the sun of the game's one afternoon: it lights the meshes and casts their shadows.
inline const Vector3 kSunDirection = glm::normalize(Vector3(-0.35f, 0.85f, -0.4f));

}  // namespace engine
