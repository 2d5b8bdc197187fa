#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/physics/ForceMode.h"

namespace engine {

template <typename T>
class TypeBuilder;
struct BodyRecord;

// How a simulated body is drawn between physics steps. Steps come at their own rate, so a body
// drawn where the last step left it falls back and catches up again against things that move
// every frame (a camera riding a car, say); extrapolated, it is drawn where its velocity has
// carried it by the frame's time.
enum class RigidbodyInterpolation { None, Extrapolate };

// A simulated body. Its colliders are those on its own object and on descendants that have no
// body of their own. A dynamic body is moved by the simulation, which writes its transform after
// every physics step; moving its transform places it, but an object above it that moves leaves
// it where it is in the world. A kinematic one follows its transform every step (whoever moves
// it) and pushes dynamic bodies out of its way, but forces and velocities written to it are
// ignored; its velocities read how fast its transform carried it up to the last step.
// Switching `isKinematic` off starts the body from rest, ready for pushes in the same frame.
class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void mass(float value);
  // Like a game engine's drag: the velocity loses `drag` times itself per second.
  float drag() const { return drag_; }
  void drag(float value);
  float angularDrag() const { return angularDrag_; }
  void angularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void useGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void isKinematic(bool value);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void interpolation(RigidbodyInterpolation value) { interpolation_ = value; }

  Vector3 velocity() const;
  void velocity(const Vector3& value);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void angularVelocity(const Vector3& value);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `explosionPosition` with force × (1 − distance / radius), the
  // distance measured to the body's centre of mass; nothing beyond the radius. The push comes
  // from a centre lowered by `upwardsModifier`, which lifts the body.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                         float explosionRadius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Moves a body to `position` over the next physics step (a kinematic body sweeps there, a
  // dynamic one is placed there).
  void MovePosition(const Vector3& position);

  // Below this kinetic energy per unit of mass a body may fall asleep; 0 keeps it awake.
  float sleepThreshold() const { return sleepThreshold_; }
  void sleepThreshold(float value);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The centre of mass in world space.
  Vector3 worldCenterOfMass() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Rigidbody>& type);

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  float sleepThreshold_ = 0.005f;
  // Kept while the body is out of the simulation, handed to it when it joins.
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  BodyRecord* record_ = nullptr;  // set while the body is in the simulation
};

}  // namespace engine
