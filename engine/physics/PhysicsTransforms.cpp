// How PhysicsWorld keeps Bullet's objects where the transforms are, and the other way round.
#include <algorithm>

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

void PhysicsWorld::PlaceBody(BodyRecord& record, bool teleport) {
  const Transform& transform = record.component->transform();
  btTransform pose = PoseOf(transform);
  pose.setOrigin(pose.getOrigin() + pose.getBasis() * ToBullet(record.centerOfMass));
  record.body->setWorldTransform(pose);
  // A kinematic body that keeps its last pose gets its velocity from the move.
  if (teleport) record.body->setInterpolationWorldTransform(pose);
  record.matrix = transform.localToWorldMatrix();
  if (record.body->getBroadphaseHandle()) scene_->world().updateSingleAabb(record.body.get());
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
  scene_->world().updateSingleAabb(record.object.get());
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
  object.forceActivationState(DISABLE_DEACTIVATION);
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

void PhysicsWorld::WriteBack() {
  for (BodyRecord* record : writeOrder_) {
    if (record->component->isKinematic() || !record->body->isActive()) continue;
    const btTransform& pose = record->body->getWorldTransform();
    Transform& transform = record->component->transform();
    const Quaternion rotation = FromBullet(pose.getRotation());
    transform.rotation(rotation);
    transform.position(FromBullet(pose.getOrigin()) - rotation * record->centerOfMass);
  }
  // Parents moved their children: read every matrix after all the writes.
  for (BodyRecord* record : writeOrder_) {
    if (!record->component->isKinematic())
      record->matrix = record->component->transform().localToWorldMatrix();
  }
}

}  // namespace engine
