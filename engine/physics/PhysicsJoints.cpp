// How PhysicsWorld keeps each CharacterJoint's Bullet constraint in step with its two bodies.
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

btTransform Pose(const Quaternion& rotation, const Vector3& position) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

bool Uses(const JointRecord& joint, const BodyRecord& body) {
  const CharacterJoint& component = *joint.component;
  if (component.connectedBody() == body.component) return true;
  const GameObject& own = component.gameObject();
  return &own == &body.component->gameObject() && own.GetComponent<Rigidbody>() == body.component;
}

}  // namespace

void PhysicsWorld::Add(CharacterJoint& component) {
  if (component.record_) return;
  auto record = std::make_unique<JointRecord>();
  record->component = &component;
  component.record_ = record.get();
  joints_.emplace(component.creationSerial(), std::move(record));
  // It links at the next regroup, once its bodies have joined.
  regroupNeeded_ = true;
}

void PhysicsWorld::Remove(CharacterJoint& component) {
  JointRecord* record = component.record_;
  if (!record) return;
  Unlink(*record);
  component.record_ = nullptr;
  joints_.erase(component.creationSerial());
}

void PhysicsWorld::JointChanged(CharacterJoint& component) {
  if (!component.record_) return;
  Unlink(*component.record_);
  component.record_->reported = false;
  regroupNeeded_ = true;
}

bool PhysicsWorld::HoldsSimulatedBody(const BodyRecord& body) const {
  for (const auto& [serial, joint] : joints_) {
    if (!Uses(*joint, body)) continue;
    const CharacterJoint& component = *joint->component;
    const Rigidbody* own = component.gameObject().GetComponent<Rigidbody>();
    const Rigidbody* other = own == body.component ? component.connectedBody() : own;
    if (other && other->record_ && !other->isKinematic()) return true;
  }
  return false;
}

void PhysicsWorld::UnlinkJoints(const BodyRecord& body) {
  for (auto& [serial, joint] : joints_) {
    if (!joint->constraint) continue;
    const btTypedConstraint& constraint = *joint->constraint;
    if (&constraint.getRigidBodyA() == body.body.get() ||
        &constraint.getRigidBodyB() == body.body.get())
      Unlink(*joint);
  }
}

void PhysicsWorld::LinkJoints(const BodyRecord& body) {
  for (auto& [serial, joint] : joints_) {
    if (!joint->constraint && Uses(*joint, body)) Link(*joint);
  }
}

void PhysicsWorld::Unlink(JointRecord& joint) {
  if (!joint.constraint) return;
  scene_->world().removeConstraint(joint.constraint.get());
  joint.constraint.reset();
}

void PhysicsWorld::Link(JointRecord& joint) {
  CharacterJoint& component = *joint.component;
  // A connection that could not rest before (its body then under another root) may now.
  component.TakeRest();
  if (std::optional<std::string> problem = component.Problem()) {
    if (!joint.reported)
      Log::Error("PHYSICS ERROR -> CharacterJoint on " + component.gameObject().name() + ": " +
                 *problem);
    joint.reported = true;
    return;
  }
  // A connected body that has gone leaves the joint waiting; so does either body while it is
  // out of the simulation.
  const Rigidbody* own = component.gameObject().GetComponent<Rigidbody>();
  const Rigidbody* connected = component.connectedBody();
  if (!connected || !own->record_ || !connected->record_) return;
  BodyRecord& a = *own->record_;
  BodyRecord& b = *connected->record_;
  // Two bodies that only follow their transforms have nothing for a joint to hold.
  if (!a.joined || !b.joined || (own->isKinematic() && connected->isKinematic())) return;
  // A body that rode until now holds the simulated one from Bullet's world.
  EnterWorld(a);
  EnterWorld(b);

  const Transform& ownTransform = own->transform();
  const Transform& connectedTransform = connected->transform();
  const CharacterJoint::Rest& rest = *component.rest_;
  const btTransform inA =
      CentreOfMassPose(a).inverse() * Pose(ownTransform.rotation() * component.frameRotation(),
                                           ownTransform.TransformPoint(component.anchor()));
  const btTransform inB =
      CentreOfMassPose(b).inverse() * Pose(connectedTransform.rotation() * rest.rotation,
                                           connectedTransform.TransformPoint(rest.position));
  joint.constraint = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, inA, inB);
  // Bullet's swing 1 turns about the frame's z axis, swing 2 about its y.
  joint.constraint->setLimit(glm::radians(component.swing1Limit()),
                             glm::radians(component.swing2Limit()),
                             glm::radians(component.twistLimit()));
  scene_->world().addConstraint(joint.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/
                                true);
}

}  // namespace engine
