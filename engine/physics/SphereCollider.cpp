/*
 * Keeps an unscaled radius and describes it as a sphere; setting it calls ShapeChanged, even when
 * the value is the same as before.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void SphereCollider::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  return {.kind = ColliderShape::Kind::Sphere, .radius = radius_};
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
  type.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

namespace {
const ComponentRegistration<SphereCollider> registration{"SphereCollider"};
}

}  // namespace engine
