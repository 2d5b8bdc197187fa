#include "game/world/RoadFootprint.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace game {

RoadFootprint FootprintOf(const engine::BoxCollider& box) {
  const engine::Transform& placed = box.transform();
  const engine::Vector3 half = box.size() * 0.5f;
  constexpr float kFar = std::numeric_limits<float>::max();
  RoadFootprint footprint{kFar, -kFar, kFar, -kFar};
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local =
        box.center() + engine::Vector3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                       corner & 4 ? half.z : -half.z);
    const engine::Vector3 at = placed.TransformPoint(local);
    footprint.rear = std::min(footprint.rear, at.x);
    footprint.front = std::max(footprint.front, at.x);
    footprint.right = std::min(footprint.right, at.z);
    footprint.left = std::max(footprint.left, at.z);
  }
  return footprint;
}

}  // namespace game
