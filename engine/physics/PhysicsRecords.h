#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
struct BodyRecord;
struct ColliderRecord;

// What a Bullet collision object stands for, reached through its user pointer.
struct CollisionOwner {
  BodyRecord* body = nullptr;          // a body's object: its solid colliders as one shape
  ColliderRecord* collider = nullptr;  // a trigger, or a solid collider with no body
};

// A Rigidbody in the simulation.
struct BodyRecord {
  Rigidbody* component = nullptr;
  CollisionOwner owner;
  std::unique_ptr<btRigidBody> body;
  // The shape Bullet sees: the only solid collider's own shape, or a compound of all of them.
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  // Compound child i is solids[i].
  std::vector<ColliderRecord*> solids;
  // The centre of mass in the object's frame (world units, without the object's rotation).
  Vector3 centerOfMass{0.0f};
  Vector3 scale{1.0f};  // the object's world scale the shapes were made for
  // The object's world matrix as this record last wrote or read it.
  glm::mat4 matrix{0.0f};
  std::optional<Vector3> pendingPosition;  // MovePosition, for the next step
  // The velocity it met things with in the last step: a dynamic body's before the solver
  // stopped it, a kinematic one's from its move.
  Vector3 meetingVelocity{0.0f};
  bool shapeDirty = true;
  bool inWorld = false;  // joins Bullet at the first regroup, with its colliders
};

// A Collider in the simulation. Triggers and colliders without a body have a collision object
// of their own; a solid collider of a body is a child of the body's shape.
struct ColliderRecord {
  Collider* component = nullptr;
  CollisionOwner owner;
  BodyRecord* body = nullptr;
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> childShape;
  glm::mat4 matrix{0.0f};
  Vector3 scale{1.0f};
  // A solid collider on a child of its body's object: where it sat in the body when the body's
  // shape was made.
  glm::mat4 placeInBody{1.0f};
  bool shapeDirty = true;
};

}  // namespace engine
