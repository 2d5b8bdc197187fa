#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/mat4x4.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class CharacterJoint;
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
  // The object's world matrix and local pose as this record last wrote or read them.
  glm::mat4 matrix{0.0f};
  Vector3 localPosition{0.0f};
  Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The frame time its simulated pose stands for. Transforms move in Update, so a step sees
  // them as the frame before left them, and each step takes the pose one step further.
  double poseTime = 0.0;
  bool showsAhead = false;  // its transform shows an extrapolated pose, not the simulation's
  double shownFor = 0.0;    // the frame time of that pose
  std::optional<Vector3> pendingPosition;  // MovePosition, for the next step
  // The velocity it met things with in the last step: a dynamic body's before the solver
  // stopped it, a kinematic one's from its move.
  Vector3 meetingVelocity{0.0f};
  // A kinematic body's velocity as its transform carried it: from step to step over the frame
  // time between them, since transforms move once a frame and steps come at their own rate.
  Vector3 movedVelocity{0.0f};
  Vector3 movedAngularVelocity{0.0f};
  btTransform measuredPose = btTransform::getIdentity();
  double measuredAt = 0.0;
  // The measure before the last, while the velocities between the two are still to be worked out.
  btTransform previousPose = btTransform::getIdentity();
  double previousAt = 0.0;
  bool motionPending = false;
  bool shapeDirty = true;
  bool joined = false;   // joins the simulation at the first regroup, with its colliders
  bool inWorld = false;  // an object in Bullet's world, which a body that only rides is not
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

// A CharacterJoint in the simulation. Its Bullet constraint exists while it links two bodies.
struct JointRecord {
  CharacterJoint* component = nullptr;
  std::unique_ptr<btConeTwistConstraint> constraint;
  bool reported = false;  // what keeps it from linking has been logged
};

// Nothing but the simulation, or an object above, has moved the body's transform since the
// simulation last wrote it: the simulation's pose is where the body is.
bool OnlyCarried(const BodyRecord& body);
// Works out a kinematic body's moved velocities from its last two measures, if not done yet.
void SettleMotion(BodyRecord& body);
// Where Bullet holds a body: its centre of mass, turned with its object.
btTransform CentreOfMassPose(const BodyRecord& body);

}  // namespace engine
