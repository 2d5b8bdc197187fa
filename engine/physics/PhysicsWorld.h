#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"

class btCollisionObject;
class btTransform;

namespace engine {

class BulletScene;
class CharacterJoint;
class Collider;
class ContactTracker;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// The engine's physics world: the enabled bodies and colliders of every loaded scene, stepped
// once per fixed step, with the new contacts handed out after each step. Made on first use;
// reads content/physics.json then.
class PhysicsWorld final : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // A step each fixed step; after LateUpdate, simulated bodies drawn where the simulation has
  // them, the extrapolated ones at the frame's time.
  void OnPhase(FramePhase phase) override;
  // One step of `seconds`: follow transforms, simulate, write dynamic bodies back, deliver the
  // new contacts.
  void Step(float seconds);
  // Brings the simulation up to date with the objects: drops what is being destroyed, regroups
  // colliders under their bodies, follows moved transforms.
  void Sync();
  // Puts colliders added, removed or changed since the last step into their bodies now.
  void Regroup();

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // A collider's shape, centre or trigger flag changed.
  void ColliderChanged(Collider& collider);
  // A body's kinematic flag or mass changed: it is rebuilt at once, so a push in the same frame
  // lands on the new kind of body.
  void BodyKindChanged(Rigidbody& body);
  // Drag, gravity switch.
  void BodySettingsChanged(Rigidbody& body);
  // A joint links its bodies once both are in the simulation and either is simulated.
  void Add(CharacterJoint& joint);
  void Remove(CharacterJoint& joint);
  void JointChanged(CharacterJoint& joint);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               int layerMask);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void queriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
  Vector3 gravity() const { return settings_.gravity; }
  void gravity(const Vector3& value);
  LayerMatrix& layers() { return settings_.layers; }
  // Contact points Bullet holds now, touching or about to; for measurements.
  int contactPointCount() const;

 private:
  void DropDestroyed();
  void RegroupAll();
  void RebuildBody(BodyRecord& body);
  // A kinematic body with no solid collider only rides along with its transform: it touches
  // nothing (its triggers have objects of their own), so Bullet neither moves it nor looks for
  // its pairs, until a joint holds a simulated body to it.
  bool Rides(const BodyRecord& body) const;
  bool HoldsSimulatedBody(const BodyRecord& body) const;
  void EnterWorld(BodyRecord& body);
  void LeaveWorld(BodyRecord& body);
  void PlaceBody(BodyRecord& body, bool teleport);
  // When the transforms stand: a step sees them where the last frame left them.
  static double TransformTime();
  // How fast a kinematic body's transform has carried it since the last measure, which is
  // the velocity it meets things with in a step of `step` seconds.
  void MeasureMotion(BodyRecord& body, double now, float step);
  // Joints come out of Bullet before their bodies change and go back in after.
  void UnlinkJoints(const BodyRecord& body);
  void LinkJoints(const BodyRecord& body);
  void Link(JointRecord& joint);
  void Unlink(JointRecord& joint);
  void ApplySettings(BodyRecord& body);
  // A simulated body that only something above it has moved since the last step, or that shows
  // where it is heading, goes back to where the simulation has it: a rag doll in a braking car
  // goes on forward.
  void KeepPlace(BodyRecord& body);
  // An extrapolated body that nothing else has moved since the last step is drawn where its
  // velocity takes it by the frame time `now`.
  void ShowAhead(BodyRecord& body, double now);
  void FollowTransform(BodyRecord& body);
  void FollowTransform(ColliderRecord& collider);
  void RemoveOwnObject(ColliderRecord& collider);
  // Wakes the bodies that rest on `object`, which is about to move or go.
  void WakeTouching(const btCollisionObject& object);
  void AddOwnObject(ColliderRecord& collider);
  // The simulation's pose of a body onto its transform.
  void WriteTransform(BodyRecord& body);
  void ShowPose(BodyRecord& body, const btTransform& pose);
  void WriteBack();
  bool Accepts(const Collider& collider, int layerMask) const;

  PhysicsSettings settings_;
  std::unique_ptr<BulletScene> scene_;
  std::unique_ptr<ContactTracker> contacts_;
  // By creation serial, so every pass runs in creation order.
  std::map<std::uint64_t, std::unique_ptr<BodyRecord>> bodies_;
  std::map<std::uint64_t, std::unique_ptr<ColliderRecord>> colliders_;
  std::map<std::uint64_t, std::unique_ptr<JointRecord>> joints_;
  // Dynamic bodies in hierarchy order, parents before children, for writing transforms back.
  std::vector<BodyRecord*> writeOrder_;
  bool regroupNeeded_ = false;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
