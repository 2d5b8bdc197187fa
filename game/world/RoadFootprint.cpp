/*
 * Finds the road span of a car's box from the smallest and largest x and z among its world
 * corners, ignoring height.
 */
#include "game/world/RoadFootprint.h"

#include <algorithm>
#include <limits>

#include "engine/physics/BoxCollider.h"

namespace game {

RoadFootprint FootprintOf(const engine::BoxCollider& box) {
  constexpr float kFar = std::numeric_limits<float>::max();
  // Starts inside out, so the first corner replaces all four limits.
  RoadFootprint footprint{kFar, -kFar, kFar, -kFar};
  for (const engine::Vector3& at : box.WorldCorners()) {
    footprint.rear = std::min(footprint.rear, at.x);
    footprint.front = std::max(footprint.front, at.x);
    footprint.right = std::min(footprint.right, at.z);
    footprint.left = std::max(footprint.left, at.z);
  }
  return footprint;
}

}  // namespace game
