#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Trig.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {

// A game engine's drag takes v × 1 / (1 + drag × dt) off every step; Bullet's damping keeps
// v × (1 − damping)^dt. This is the damping that loses the same.
btScalar DampingFor(float drag, float step) {
  if (drag <= 0.0f) return 0.0f;
  return btScalar(1.0f - Pow(1.0f + drag * step, -1.0f / step));
}

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.parent(); t; t = t->parent()) ++depth;
  return depth;
}

// The nearest body in the simulation on the collider's object or above it.
BodyRecord* FindBody(const Collider& collider,
                     const std::map<std::uint64_t, std::unique_ptr<BodyRecord>>& bodies) {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
      auto found = bodies.find(body->creationSerial());
      if (found != bodies.end()) return found->second.get();
    }
  }
  return nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : EngineService({FramePhase::FixedStep, FramePhase::AfterLateUpdate}, ServiceOrder::Physics),
      settings_(PhysicsSettings::Read(Engine::Current().config().contentRoot)),
      scene_(std::make_unique<BulletScene>(settings_.layers)),
      contacts_(std::make_unique<ContactTracker>()) {
  scene_->world().setGravity(ToBullet(settings_.gravity));
  queriesHitTriggers_ = settings_.queriesHitTriggers;
}

PhysicsWorld::~PhysicsWorld() {
  // Objects go before services, so every record has left already; this is the safety net.
  for (auto& [serial, joint] : joints_) {
    Unlink(*joint);
    joint->component->record_ = nullptr;
  }
  for (auto& [serial, collider] : colliders_) collider->component->record_ = nullptr;
  for (auto& [serial, body] : bodies_) body->component->record_ = nullptr;
  scene_.reset();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
  const TimeState& time = Engine::Current().time();
  if (phase == FramePhase::FixedStep) {
    Step(static_cast<float>(time.fixedDeltaTime));
    return;
  }
  // What is drawn is where the simulation has each body, not where its parent took it.
  for (BodyRecord* body : writeOrder_) {
    KeepPlace(*body);
    ShowAhead(*body, time.time);
  }
}

void PhysicsWorld::Step(float seconds) {
  Sync();
  const double now = TransformTime();
  for (auto& [serial, body] : bodies_) {
    if (body->component->isKinematic()) MeasureMotion(*body, now, seconds);
    body->meetingVelocity = FromBullet(body->body->getLinearVelocity());
  }
  scene_->world().stepSimulation(seconds, 0, seconds);
  for (auto& [serial, body] : bodies_) {
    if (body->component->isKinematic()) {
      // A body that rides meets nothing: the touches of its triggers carry no speed.
      if (body->inWorld) body->meetingVelocity = FromBullet(body->body->getLinearVelocity());
      body->poseTime = now;
    } else {
      body->poseTime += seconds;
    }
  }
  WriteBack();
  const std::vector<ContactEvent> events =
      contacts_->Collect(scene_->dispatcher(), scene_->filter());
  DeliverContacts(events, Engine::Current().world());
}

int PhysicsWorld::contactPointCount() const {
  btCollisionDispatcher& dispatcher = scene_->dispatcher();
  int points = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
  return points;
}

void PhysicsWorld::Sync() {
  DropDestroyed();
  // Before a regroup places rebuilt bodies where their transforms are; parents first, since a
  // body that goes back moves the ones below it.
  for (BodyRecord* body : writeOrder_) KeepPlace(*body);
  Regroup();
  for (auto& [serial, body] : bodies_) FollowTransform(*body);
  for (auto& [serial, collider] : colliders_) {
    if (collider->object) FollowTransform(*collider);
  }
}

void PhysicsWorld::Add(Rigidbody& component) {
  if (component.record_) return;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& record = *owned;
  record.component = &component;
  record.owner.body = &record;
  record.poseTime = TransformTime();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
  record.body = std::make_unique<btRigidBody>(info);
  record.body->setUserPointer(&record.owner);
  component.record_ = &record;
  bodies_.emplace(component.creationSerial(), std::move(owned));
  // In the write order at once, so it keeps its place until the regroup sorts it in.
  writeOrder_.push_back(&record);
  shapes::BuildBody(record);
  ApplySettings(record);
  PlaceBody(record, true);
  if (!component.isKinematic()) {
    record.body->setLinearVelocity(ToBullet(component.velocity_));
    record.body->setAngularVelocity(ToBullet(component.angularVelocity_));
  }
  // It enters Bullet at the next regroup, once colliders on the object and below have joined
  // it; pushes before that already reach it.
  regroupNeeded_ = true;
}

void PhysicsWorld::Remove(Rigidbody& component) {
  BodyRecord* record = component.record_;
  if (!record) return;
  component.velocity_ = component.velocity();
  component.angularVelocity_ = component.angularVelocity();
  UnlinkJoints(*record);
  LeaveWorld(*record);
  for (auto& [serial, collider] : colliders_) {
    if (collider->body != record) continue;
    // It falls to a body further up, or stands still.
    RemoveOwnObject(*collider);
    collider->body = nullptr;
    collider->shapeDirty = true;
    contacts_->Forget(*collider->component);
  }
  component.record_ = nullptr;
  std::erase(writeOrder_, record);
  bodies_.erase(component.creationSerial());
  regroupNeeded_ = true;
}

void PhysicsWorld::Add(Collider& component) {
  if (component.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->component = &component;
  record->owner.collider = record.get();
  component.record_ = record.get();
  colliders_.emplace(component.creationSerial(), std::move(record));
  regroupNeeded_ = true;
}

void PhysicsWorld::Remove(Collider& component) {
  ColliderRecord* record = component.record_;
  if (!record) return;
  RemoveOwnObject(*record);
  if (record->body) {
    std::erase(record->body->solids, record);
    record->body->shapeDirty = true;
  }
  contacts_->Forget(component);
  component.record_ = nullptr;
  colliders_.erase(component.creationSerial());
  regroupNeeded_ = true;
}

void PhysicsWorld::ColliderChanged(Collider& component) {
  if (!component.record_) return;
  component.record_->shapeDirty = true;
  regroupNeeded_ = true;
}

void PhysicsWorld::BodyKindChanged(Rigidbody& component) {
  if (!component.record_) return;
  BodyRecord& record = *component.record_;
  record.body->setLinearVelocity(btVector3(0, 0, 0));
  record.body->setAngularVelocity(btVector3(0, 0, 0));
  record.poseTime = TransformTime();
  RebuildBody(record);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& component) {
  if (!component.record_) return;
  ApplySettings(*component.record_);
  if (component.useGravity() && !component.isKinematic())
    component.record_->body->setGravity(ToBullet(settings_.gravity));
}

void PhysicsWorld::DropDestroyed() {
  const World& world = Engine::Current().world();
  if (!world.HasPendingDestroys()) return;
  std::vector<CharacterJoint*> joints;
  for (auto& [serial, joint] : joints_) {
    if (world.IsDestroyPending(*joint->component)) joints.push_back(joint->component);
  }
  for (CharacterJoint* joint : joints) Remove(*joint);
  std::vector<Collider*> colliders;
  for (auto& [serial, collider] : colliders_) {
    if (world.IsDestroyPending(*collider->component)) colliders.push_back(collider->component);
  }
  for (Collider* collider : colliders) Remove(*collider);
  std::vector<Rigidbody*> bodies;
  for (auto& [serial, body] : bodies_) {
    if (world.IsDestroyPending(*body->component)) bodies.push_back(body->component);
  }
  for (Rigidbody* body : bodies) Remove(*body);
}

// Puts every collider where it belongs now: a solid one into its body's shape, a trigger or a
// bodiless one into a Bullet object of its own.
void PhysicsWorld::Regroup() {
  if (regroupNeeded_) RegroupAll();
}

void PhysicsWorld::RegroupAll() {
  regroupNeeded_ = false;
  std::vector<BodyRecord*> changed;
  for (auto& [serial, collider] : colliders_) {
    BodyRecord* body = FindBody(*collider->component, bodies_);
    const bool own = collider->component->isTrigger() || !body;
    const bool wasOwn = collider->object != nullptr;
    const bool solidBefore = collider->body && !wasOwn;
    if (body == collider->body && own == wasOwn && !collider->shapeDirty) continue;
    if (solidBefore) {
      std::erase(collider->body->solids, collider.get());
      changed.push_back(collider->body);
    }
    RemoveOwnObject(*collider);
    collider->body = body;
    if (own) {
      shapes::BuildOwn(*collider);
      AddOwnObject(*collider);
    } else {
      collider->shapeDirty = false;
      body->solids.push_back(collider.get());
      changed.push_back(body);
    }
  }
  for (auto& [serial, body] : bodies_) {
    if (body->shapeDirty || !body->joined) changed.push_back(body.get());
  }
  // Bodies re-enter Bullet in creation order, which keeps runs repeatable.
  std::sort(changed.begin(), changed.end(), [](const auto* a, const auto* b) {
    return a->component->creationSerial() < b->component->creationSerial();
  });
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (BodyRecord* body : changed) {
    // Children of the compound stay in creation order.
    std::sort(body->solids.begin(), body->solids.end(), [](const auto* a, const auto* b) {
      return a->component->creationSerial() < b->component->creationSerial();
    });
    RebuildBody(*body);
  }
  for (auto& [serial, joint] : joints_) {
    if (!joint->constraint) Link(*joint);
  }
  // Each depth read once, not at every comparison.
  std::vector<std::pair<int, BodyRecord*>> byDepth;
  byDepth.reserve(bodies_.size());
  for (auto& [serial, body] : bodies_)
    byDepth.emplace_back(Depth(body->component->transform()), body.get());
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  writeOrder_.clear();
  for (const auto& [depth, body] : byDepth) writeOrder_.push_back(body);
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
  UnlinkJoints(record);
  LeaveWorld(record);
  const Vector3 oldCentre = record.centerOfMass;
  shapes::BuildBody(record);
  ApplySettings(record);
  PlaceBody(record, true);
  // A body whose shape moves its centre of mass goes on turning about the same line: its new
  // centre moves as that point of it moved.
  btRigidBody& body = *record.body;
  const btVector3 shift =
      ToBullet(record.component->transform().rotation() * (record.centerOfMass - oldCentre));
  body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
  record.joined = true;
  if (!Rides(record)) EnterWorld(record);
  LinkJoints(record);
}

bool PhysicsWorld::Rides(const BodyRecord& record) const {
  return record.component->isKinematic() && record.solids.empty() && !HoldsSimulatedBody(record);
}

void PhysicsWorld::EnterWorld(BodyRecord& record) {
  if (record.inWorld) return;
  scene_->world().addRigidBody(record.body.get());
  record.inWorld = true;
}

void PhysicsWorld::LeaveWorld(BodyRecord& record) {
  if (!record.inWorld) return;
  WakeTouching(*record.body);
  scene_->world().removeRigidBody(record.body.get());
  record.inWorld = false;
}

void PhysicsWorld::ApplySettings(BodyRecord& record) {
  const Rigidbody& component = *record.component;
  btRigidBody& body = *record.body;
  const float step = static_cast<float>(Engine::Current().time().fixedDeltaTime);
  body.setDamping(DampingFor(component.drag(), step), DampingFor(component.angularDrag(), step));
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (component.isKinematic()) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setCollisionFlags(flags);
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  const float sleep = std::sqrt(2.0f * std::max(component.sleepThreshold(), 0.0f));
  body.setSleepingThresholds(sleep, sleep);
  int bodyFlags = body.getFlags();
  if (component.useGravity()) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::gravity(const Vector3& value) {
  settings_.gravity = value;
  scene_->world().setGravity(ToBullet(value));
}

}  // namespace engine
