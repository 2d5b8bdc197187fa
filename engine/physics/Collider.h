#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;
class Rigidbody;
struct ColliderRecord;

// The solid a collider stands for, in its object's local space before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 size{1.0f};   // box: full edge lengths
  float radius = 0.5f;  // sphere and capsule
  float height = 2.0f;  // capsule: end to end, caps included
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
};

// A shape for contacts and queries. It belongs to the nearest enabled body on its object or
// above it, or stands still on its own when there is none. A trigger reports who enters it and
// stops nothing. Disabled, or on an inactive object, or destroyed, it is gone from the
// simulation and from queries at once.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool value);
  // The shape's centre in the object's local space.
  const Vector3& center() const { return center_; }
  void center(const Vector3& value);
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& type);

 protected:
  // Subclasses call this when their dimensions change.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vector3 center_{0.0f};
  // The authored "enabled": a rag doll's colliders start switched off.
  bool enabledAtStart_ = true;
  ColliderRecord* record_ = nullptr;  // set while the collider is in the simulation
};

}  // namespace engine
