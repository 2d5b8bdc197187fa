/*
 * Holds a body's settings and passes changes on to the physics world while the body is enabled.
 * Enabling creates a record there and disabling removes it, so a null record_ means the body is
 * out of the simulation. Setters store their value first and then notify the world, which reads it
 * back from the component. Velocities live in Bullet while a simulated body has a record; removal
 * copies them into the fields here, and the next enable hands them back.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ExplosionForce.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& Simulation() {
  return Engine::Current().Service<PhysicsWorld>();
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // A disabled body has already lost its record. The engine check keeps teardown from asking for a
  // service when no engine is left.
  if (record_ && Engine::Exists()) Simulation().Remove(*this);
}

void Rigidbody::OnEnable() {
  Simulation().Add(*this);
}

void Rigidbody::OnDisable() {
  Simulation().Remove(*this);
}

void Rigidbody::mass(float value) {
  mass_ = value;
  if (record_) Simulation().BodyKindChanged(*this);
}

void Rigidbody::drag(float value) {
  drag_ = value;
  if (record_) Simulation().BodySettingsChanged(*this);
}

void Rigidbody::angularDrag(float value) {
  angularDrag_ = value;
  if (record_) Simulation().BodySettingsChanged(*this);
}

void Rigidbody::useGravity(bool value) {
  useGravity_ = value;
  if (record_) Simulation().BodySettingsChanged(*this);
}

void Rigidbody::sleepThreshold(float value) {
  sleepThreshold_ = value;
  if (record_) Simulation().BodySettingsChanged(*this);
}

void Rigidbody::isKinematic(bool value) {
  // Setting the same value must not stop a moving body, because the change below clears its
  // velocities and rebuilds it.
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  velocity_ = angularVelocity_ = Vector3(0.0f);
  if (record_) Simulation().BodyKindChanged(*this);
}

Vector3 Rigidbody::velocity() const {
  if (!record_) return velocity_;
  if (!isKinematic_) return FromBullet(record_->body->getLinearVelocity());
  // A kinematic velocity is worked out on demand from the last two measured poses: 0.5 units in
  // 0.02 s reads as 25.
  SettleMotion(*record_);
  return record_->movedVelocity;
}

void Rigidbody::velocity(const Vector3& value) {
  if (isKinematic_) return;
  velocity_ = value;
  if (!record_) return;
  record_->body->setLinearVelocity(ToBullet(value));
  // Setting a velocity does not wake a sleeping Bullet body, so it is activated explicitly.
  record_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (!record_) return angularVelocity_;
  if (!isKinematic_) return FromBullet(record_->body->getAngularVelocity());
  SettleMotion(*record_);
  return record_->movedAngularVelocity;
}

void Rigidbody::angularVelocity(const Vector3& value) {
  if (isKinematic_) return;
  angularVelocity_ = value;
  if (!record_) return;
  record_->body->setAngularVelocity(ToBullet(value));
  record_->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  if (!record_) {
    // Out of the simulation only the instant changes can be kept for later.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    // An impulse of 10 on a mass of 2 adds 5 to the stored velocity; continuous forces are
    // dropped.
    if (mode == ForceMode::Impulse && mass_ > 0.0f) velocity_ += force / mass_;
    return;
  }
  btRigidBody& body = *record_->body;
  const btVector3 push = ToBullet(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(push);
      break;
    case ForceMode::Acceleration:
      // Bullet multiplies a force by the inverse mass, so dividing here cancels it: with inverse
      // mass 0.25, a push of 3 becomes a force of 12 and accelerates by 3.
      body.applyCentralForce(push / body.getInvMass());
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(push);
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + push);
      break;
  }
  body.activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  const std::optional<Vector3> push = ExplosionPush(
      explosionForce, explosionPosition, explosionRadius, upwardsModifier, worldCenterOfMass());
  if (push) AddForce(*push, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
  // The position waits for the next sync, and a later call before then replaces it. A kinematic
  // body gets its velocity from that move, while a simulated one is teleported.
  if (record_)
    record_->pendingPosition = position;
  else
    transform().position(position);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!record_) return transform().position();
  // Pending collider changes can shift the centre of mass, so they are applied before it is read.
  Simulation().Regroup();
  return transform().position() + transform().rotation() * record_->centerOfMass;
}

bool Rigidbody::IsSleeping() const {
  if (!record_ || isKinematic_) return false;
  return record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!record_ || isKinematic_) return;
  record_->body->setLinearVelocity(btVector3(0, 0, 0));
  record_->body->setAngularVelocity(btVector3(0, 0, 0));
  record_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (record_ && !isKinematic_) record_->body->activate(true);
}

// These bind the fields directly, so writing through them skips the setters and does not notify
// the physics world.
void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
  type.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("interpolation", &Rigidbody::interpolation_)
      .Field("sleepThreshold", &Rigidbody::sleepThreshold_);
}

namespace {
const EnumRegistration<RigidbodyInterpolation> interpolationRegistration{
    "RigidbodyInterpolation",
    {{"None", RigidbodyInterpolation::None}, {"Extrapolate", RigidbodyInterpolation::Extrapolate}}};
const ComponentRegistration<Rigidbody> registration{"Rigidbody"};
}  // namespace

}  // namespace engine
