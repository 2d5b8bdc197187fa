#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void BoxCollider::size(const Vector3& value) {
  size_ = value;
  ShapeChanged();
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
