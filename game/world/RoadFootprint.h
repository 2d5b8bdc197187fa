#pragma once

namespace engine {
class BoxCollider;
}

namespace game {

// Where a car's box lies on the road seen from above: its span along the road (world x, which
// the cars drive up) and across it (world z, positive z being the left). A car turned in a
// swerve spans the box round its turned corners.
struct RoadFootprint {
  float rear = 0.0f;
  float front = 0.0f;
  float right = 0.0f;
  float left = 0.0f;

  float middle() const { return (rear + front) * 0.5f; }
  // Whether the two stand across the road within `clearance` of each other, so that one
  // driving up behind the other would run into it.
  bool SharesLaneWith(const RoadFootprint& other, float clearance) const {
    return right < other.left + clearance && other.right < left + clearance;
  }
};

RoadFootprint FootprintOf(const engine::BoxCollider& box);

}  // namespace game
