/*
 * Gives a Collider the form of a box, sized in local space around the centre the base class keeps.
 * A new size is announced through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void BoxCollider::size(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

std::array<Vector3, 8> BoxCollider::WorldCorners() const {
  const Vector3 half = size_ * 0.5f;
  std::array<Vector3, 8> corners;
  // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 (binary 101) is
  // +x, -y, +z.
  for (int corner = 0; corner < 8; ++corner)
    corners[corner] = transform().TransformPoint(center() + Vector3(corner & 1 ? half.x : -half.x,
                                                                    corner & 2 ? half.y : -half.y,
                                                                    corner & 4 ? half.z : -half.z));
  return corners;
}

ColliderShape BoxCollider::shape() const {
  return {.kind = ColliderShape::Kind::Box, .size = size_};
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
  type.Base<Collider>().Field("size", &BoxCollider::size_);
}

namespace {
const ComponentRegistration<BoxCollider> registration{"BoxCollider"};
}

}  // namespace engine
