/*
 * Gives a Collider the form of a capsule from a radius, a height and an axis number. Each setter
 * stores its value as given and announces it through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void CapsuleCollider::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::height(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::direction(int value) {
  direction_ = value;
  ShapeChanged();
}

// The box's size keeps its default here, since a capsule is described by the other three.
ColliderShape CapsuleCollider::shape() const {
  return {.kind = ColliderShape::Kind::Capsule,
          .radius = radius_,
          .height = height_,
          .direction = direction_};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
  type.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

namespace {
const ComponentRegistration<CapsuleCollider> registration{"CapsuleCollider"};
}

}  // namespace engine
