/*
 * Keeps the physics world in step with a collider's life and settings. Enabling adds it and
 * disabling removes it, while changes to its trigger flag, centre or dimensions go through
 * ShapeChanged, which stays silent while the collider has no record.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

PhysicsWorld& Simulation() {
  return Engine::Current().Service<PhysicsWorld>();
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  // Covers a collider destroyed while its record is still set; without an engine there is no world
  // to leave.
  if (record_ && Engine::Exists()) Simulation().Remove(*this);
}

void Collider::Awake() {
  if (!enabledAtStart_) enabled(false);
}

void Collider::OnEnable() {
  Simulation().Add(*this);
}

void Collider::OnDisable() {
  Simulation().Remove(*this);
}

void Collider::isTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::center(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (record_) Simulation().ColliderChanged(*this);
}

// The search starts at the collider's own object and skips bodies that are disabled or inactive,
// so a collider below a disabled body belongs to the next enabled one further up. Null means it is
// static.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
      if (body->isActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
  type.Field("enabled", &Collider::enabledAtStart_)
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("center", &Collider::center_);
}

namespace {
const ComponentRegistration<Collider> registration{"Collider"};
}

}  // namespace engine
