#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point;   // in world space
  Vector3 normal;  // unit, pointing from the other collider towards the one receiving the call
};

// A new touch between two solid colliders, as the receiving side sees it.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, null for a static one
  GameObject* gameObject = nullptr;  // the other collider's object
  // The receiving side's velocity minus the other's, at the moment they met.
  Vector3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
