// How PhysicsWorld keeps Bullet's objects where the transforms are, and the other way round.
//
// Following a transform only sets the object's pose: the step brings the bounds of every body
// and carried trigger up to date in one pass before it looks for pairs, so a body moved twice
// before a step, or a car with its load, costs no bounds or pair search of its own.
#include <algorithm>

#include <LinearMath/btTransformUtil.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {

btTransform PoseOf(const Transform& transform) {
  return btTransform(ToBullet(transform.rotation()), ToBullet(transform.position()));
}

}  // namespace

bool OnlyCarried(const BodyRecord& record) {
  const Transform& transform = record.component->transform();
  return transform.localPosition() == record.localPosition &&
         transform.localRotation() == record.localRotation;
}

btTransform CentreOfMassPose(const BodyRecord& record) {
  btTransform pose = PoseOf(record.component->transform());
  pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBullet(record.centerOfMass));
  return pose;
}

void SettleMotion(BodyRecord& record) {
  if (!record.motionPending) return;
  btVector3 linear;
  btVector3 angular;
  btTransformUtil::calculateVelocity(record.previousPose, record.measuredPose,
                                     btScalar(record.measuredAt - record.previousAt), linear,
                                     angular);
  record.movedVelocity = FromBullet(linear);
  record.movedAngularVelocity = FromBullet(angular);
  record.motionPending = false;
}

double PhysicsWorld::TransformTime() {
  const TimeState& time = Engine::Current().time();
  return time.inFixedStep ? time.time - time.deltaTime : time.time;
}

void PhysicsWorld::PlaceBody(BodyRecord& record, bool teleport) {
  const btTransform pose = CentreOfMassPose(record);
  // A kinematic body that keeps its last pose gets its velocity from the move.
  if (teleport) {
    // A pose shown ahead stands for the frame that showed it.
    if (record.showsAhead) record.poseTime = record.shownFor;
    SettleMotion(record);
    record.body->setInterpolationWorldTransform(pose);
    record.measuredPose = pose;
    record.measuredAt = TransformTime();
  }
  record.body->setWorldTransform(pose);
  const Transform& transform = record.component->transform();
  record.matrix = transform.localToWorldMatrix();
  record.localPosition = transform.localPosition();
  record.localRotation = transform.localRotation();
  record.showsAhead = false;
}

void PhysicsWorld::MeasureMotion(BodyRecord& record, double now, float step) {
  const btTransform& pose = record.body->getWorldTransform();
  const double elapsed = now - record.measuredAt;
  // A second step in the same frame has seen no new move and keeps the last measure.
  if (elapsed > 0.0) {
    record.previousPose = record.measuredPose;
    record.previousAt = record.measuredAt;
    record.measuredPose = pose;
    record.measuredAt = now;
    record.motionPending = true;
  }
  // A body that rides has its velocity worked out only when something asks for it.
  if (!record.inWorld) return;
  SettleMotion(record);
  // Bullet takes a kinematic body's velocity for its contacts from where it stood one step ago;
  // moved a frame at a time, it would seem to jerk between one and two frames' worth.
  btTransform before;
  btTransformUtil::integrateTransform(pose, -ToBullet(record.movedVelocity),
                                      -ToBullet(record.movedAngularVelocity), step, before);
  record.body->setInterpolationWorldTransform(before);
}

void PhysicsWorld::KeepPlace(BodyRecord& record) {
  if (record.component->isKinematic() || !OnlyCarried(record)) return;
  if (record.showsAhead || record.component->transform().localToWorldMatrix() != record.matrix)
    WriteTransform(record);
}

void PhysicsWorld::ShowAhead(BodyRecord& record, double now) {
  const Rigidbody& body = *record.component;
  if (body.interpolation() != RigidbodyInterpolation::Extrapolate || body.isKinematic() ||
      !record.body->isActive() || !OnlyCarried(record))
    return;
  const btRigidBody& simulated = *record.body;
  btTransform pose;
  const auto ahead = static_cast<btScalar>(std::max(now - record.poseTime, 0.0));
  btTransformUtil::integrateTransform(simulated.getWorldTransform(), simulated.getLinearVelocity(),
                                      simulated.getAngularVelocity(), ahead, pose);
  ShowPose(record, pose);
  record.showsAhead = true;
  record.shownFor = now;
}

void PhysicsWorld::FollowTransform(BodyRecord& record) {
  Transform& transform = record.component->transform();
  if (record.pendingPosition) {
    transform.position(*record.pendingPosition);
    record.pendingPosition.reset();
  }
  const bool partMoved =
      std::any_of(record.solids.begin(), record.solids.end(),
                  [&](const ColliderRecord* solid) { return shapes::MovedInBody(*solid, record); });
  if (partMoved ||
      (transform.localToWorldMatrix() != record.matrix && transform.lossyScale() != record.scale)) {
    RebuildBody(record);
    return;
  }
  if (transform.localToWorldMatrix() == record.matrix) return;
  const bool kinematic = record.component->isKinematic();
  if (!kinematic) record.poseTime = TransformTime();
  PlaceBody(record, !kinematic);
  if (!kinematic) record.body->activate(true);
}

void PhysicsWorld::FollowTransform(ColliderRecord& record) {
  const Transform& transform = record.component->transform();
  if (transform.localToWorldMatrix() == record.matrix) return;
  if (transform.lossyScale() != record.scale) {
    RemoveOwnObject(record);
    shapes::BuildOwn(record);
    AddOwnObject(record);
    return;
  }
  if (!record.body && !record.component->isTrigger()) WakeTouching(*record.object);
  record.object->setWorldTransform(PoseOf(transform));
  record.matrix = transform.localToWorldMatrix();
  // The step bounds only what moves by itself; a static object is bounded where it is put.
  if (!record.body) scene_->world().updateSingleAabb(record.object.get());
}

void PhysicsWorld::AddOwnObject(ColliderRecord& record) {
  record.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *record.object;
  object.setCollisionShape(record.shape.get());
  object.setUserPointer(&record.owner);
  int flags =
      record.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (record.component->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // Resting, a static object is neither bounded again in each step nor kept among the moving.
  object.forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const Transform& transform = record.component->transform();
  object.setWorldTransform(PoseOf(transform));
  record.matrix = transform.localToWorldMatrix();
  scene_->world().addCollisionObject(&object);
}

void PhysicsWorld::RemoveOwnObject(ColliderRecord& record) {
  if (!record.object) return;
  WakeTouching(*record.object);
  scene_->world().removeCollisionObject(record.object.get());
  record.object.reset();
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
  btCollisionDispatcher& dispatcher = scene_->dispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (manifold.getBody0() == &object)
      const_cast<btCollisionObject*>(manifold.getBody1())->activate();
    else if (manifold.getBody1() == &object)
      const_cast<btCollisionObject*>(manifold.getBody0())->activate();
  }
}

void PhysicsWorld::WriteTransform(BodyRecord& record) {
  ShowPose(record, record.body->getWorldTransform());
  record.showsAhead = false;
}

void PhysicsWorld::ShowPose(BodyRecord& record, const btTransform& pose) {
  Transform& transform = record.component->transform();
  const Quaternion rotation = FromBullet(pose.getRotation());
  transform.rotation(rotation);
  transform.position(FromBullet(pose.getOrigin()) - rotation * record.centerOfMass);
  record.localPosition = transform.localPosition();
  record.localRotation = transform.localRotation();
  record.matrix = transform.localToWorldMatrix();
}

void PhysicsWorld::WriteBack() {
  for (BodyRecord* record : writeOrder_) {
    if (!record->component->isKinematic() && record->body->isActive()) WriteTransform(*record);
  }
  // Parents moved their children: read every matrix after all the writes.
  for (BodyRecord* record : writeOrder_) {
    if (!record->component->isKinematic())
      record->matrix = record->component->transform().localToWorldMatrix();
  }
}

}  // namespace engine
