#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;
class ReadContext;
class Rigidbody;
struct JointRecord;

// Holds the rigid body on its object to another body of the same figure at one point, the way a
// shoulder holds an arm: the anchor stays together, and the two bodies turn against each other
// only within a cone about the twist axis (`swing1Limit` about `swingAxis`, `swing2Limit` about
// the axis across both) and by at most `twistLimit` about the twist axis. Limits are degrees
// each way from the pose the two bodies had when the joint was first enabled with its
// connected body. The two linked bodies pass through each other. The joint acts while either
// body is simulated and both are in the simulation; it leaves with either and comes back with
// it.
class CharacterJoint : public Behaviour {
 public:
  // Wider cones lose their direction near half a turn.
  static constexpr float kMaxLimit = 170.0f;

  ~CharacterJoint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  // A new connection takes the present pose as the joint's rest.
  void connectedBody(Rigidbody* body);
  // In the joint's object's local space.
  const Vector3& anchor() const { return anchor_; }
  const Vector3& axis() const { return axis_; }
  const Vector3& swingAxis() const { return swingAxis_; }
  float twistLimit() const { return twistLimit_; }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CharacterJoint>& type);

 private:
  friend class PhysicsWorld;

  // The joint's frame in the connected body's object at the rest pose.
  struct Rest {
    Vector3 position;
    Quaternion rotation;
  };

  static void CheckRules(const CharacterJoint& joint, ReadContext& context);
  // What keeps this joint from linking its bodies, as "<field>: expected <what>"; empty when it
  // can link. A connected body that was destroyed is no problem: the joint just waits.
  std::optional<std::string> Problem() const;
  // The joint's frame in its own object: x along the twist axis, z along the swing axis.
  Quaternion frameRotation() const;
  void TakeRest();

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{0.0f};
  // Along the limb, as the game's humanoids hang their limbs from their joints.
  Vector3 axis_{0.0f, 1.0f, 0.0f};
  Vector3 swingAxis_{1.0f, 0.0f, 0.0f};
  float twistLimit_ = 20.0f;
  float swing1Limit_ = 45.0f;
  float swing2Limit_ = 45.0f;
  std::optional<Rest> rest_;
  JointRecord* record_ = nullptr;  // set while the joint is in the simulation
};

}  // namespace engine
