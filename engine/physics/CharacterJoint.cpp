/*
 * Ties the body on a joint's object to a connected body and remembers how the two stood to each
 * other. FindProblem holds the rules in one place, for the check at reading, for Problem() and for
 * TakeRest. TakeRest records the rest pose before the joint is handed to PhysicsWorld and keeps it
 * until connectedBody is set anew.
 */
#include "engine/physics/CharacterJoint.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

PhysicsWorld& Simulation() {
  return Engine::Current().Service<PhysicsWorld>();
}

// Two transforms belong to the same figure when this walk up the parents ends at the same object,
// so the results are compared by address.
const Transform& RootOf(const Transform& transform) {
  const Transform* root = &transform;
  while (root->parent()) root = root->parent();
  return *root;
}

// The swing axis with its share along the twist axis taken out.
Vector3 Across(const Vector3& swingAxis, const Vector3& twistAxis) {
  // twistAxis must have unit length. With twist (0, 1, 0), a swing axis of (1, 1, 0) becomes (1,
  // 0, 0).
  return swingAxis - glm::dot(swingAxis, twistAxis) * twistAxis;
}

// An axis shorter than this counts as having no direction, which keeps normalize from dividing by
// almost zero.
constexpr float kShortest = 1e-4f;

// Which field is wrong and what it must be instead.
struct FieldProblem {
  const char* field;  // null for the joint as a whole
  std::string expected;
};

// Returns the first broken rule, or nothing. everConnected tells a connected body that has since
// gone, which is allowed, from one that was never given. The order matters: axis is tested before
// the swingAxis test normalizes it.
std::optional<FieldProblem> FindProblem(const CharacterJoint& joint, bool everConnected) {
  if (!joint.gameObject().GetComponent<Rigidbody>())
    return FieldProblem{nullptr, "a Rigidbody on the joint's own object"};
  const Rigidbody* connected = joint.connectedBody();
  if (!connected && !everConnected)
    return FieldProblem{"connectedBody",
                        "a connected body: { \"ref\": \"<id of an object with a Rigidbody>\" }"};
  if (connected && &connected->gameObject() == &joint.gameObject())
    return FieldProblem{"connectedBody", "the body of another object than the joint's own"};
  if (connected && &RootOf(connected->transform()) != &RootOf(joint.transform()))
    return FieldProblem{"connectedBody", "a body under the same root object as the joint"};
  if (glm::length(joint.axis()) < kShortest)
    return FieldProblem{"axis", "a direction other than [0, 0, 0]"};
  if (glm::length(Across(joint.swingAxis(), glm::normalize(joint.axis()))) < kShortest)
    return FieldProblem{"swingAxis", "a direction across the twist axis"};
  const std::pair<const char*, float> limits[] = {{"twistLimit", joint.twistLimit()},
                                                  {"swing1Limit", joint.swing1Limit()},
                                                  {"swing2Limit", joint.swing2Limit()}};
  for (const auto& [field, limit] : limits) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(limit >= 0.0f && limit <= CharacterJoint::kMaxLimit))
      return FieldProblem{field, "a limit from 0 to " +
                                     std::to_string(static_cast<int>(CharacterJoint::kMaxLimit)) +
                                     " degrees"};
  }
  return std::nullopt;
}

}  // namespace

void CharacterJoint::connectedBody(Rigidbody* body) {
  connectedBody_ = body;
  // The old rest must go first, because TakeRest does nothing while one is held. With a null body
  // none is taken, and Problem() then treats the joint as never connected.
  rest_.reset();
  TakeRest();
  if (record_) Simulation().JointChanged(*this);
}

// The matrix columns are x, y and z, and swing cross twist gives the y that makes the frame
// right-handed. The default axes, twist (0, 1, 0) and swing (1, 0, 0), give y = (0, 0, 1). Needs
// axes that pass FindProblem.
Quaternion CharacterJoint::frameRotation() const {
  const Vector3 twist = glm::normalize(axis_);
  const Vector3 swing = glm::normalize(Across(swingAxis_, twist));
  return glm::normalize(glm::quat_cast(glm::mat3(twist, glm::cross(swing, twist), swing)));
}

std::optional<std::string> CharacterJoint::Problem() const {
  const std::optional<FieldProblem> problem = FindProblem(*this, rest_.has_value());
  if (!problem) return std::nullopt;
  return (problem->field ? std::string(problem->field) + ": expected " : "expected ") +
         problem->expected;
}

void CharacterJoint::TakeRest() {
  const Rigidbody* connected = connectedBody();
  if (rest_ || !connected || FindProblem(*this, false)) return;
  const Transform& other = connected->transform();
  // Both parts go from the joint's object through world space into the connected body's local
  // space.
  rest_ = Rest{other.InverseTransformPoint(transform().TransformPoint(anchor_)),
               glm::inverse(other.rotation()) * transform().rotation() * frameRotation()};
}

void CharacterJoint::OnEnable() {
  // A joint enabled again keeps its earlier rest, so its limits are not measured from a pose it
  // has since bent into.
  TakeRest();
  Simulation().Add(*this);
}

void CharacterJoint::OnDisable() {
  Simulation().Remove(*this);
}

CharacterJoint::~CharacterJoint() {
  // Simulation() goes through the current engine, so a joint that outlives the engine must not
  // call it.
  if (record_ && Engine::Exists()) Simulation().Remove(*this);
}

void CharacterJoint::CheckRules(const CharacterJoint& joint, ReadContext& context) {
  // Passing false makes a missing connected body a failure at reading.
  const std::optional<FieldProblem> problem = FindProblem(joint, false);
  if (!problem) return;
  if (!problem->field) context.Fail(problem->expected);
  ReadScope scope(context, problem->field);
  context.Fail(problem->expected);
}

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& type) {
  type.Field("connectedBody", &CharacterJoint::connectedBody_)
      .Field("anchor", &CharacterJoint::anchor_)
      .Field("axis", &CharacterJoint::axis_)
      .Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("twistLimit", &CharacterJoint::twistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_)
      .Check(&CharacterJoint::CheckRules);
}

namespace {
const ComponentRegistration<CharacterJoint> registration{"CharacterJoint"};
}

}  // namespace engine
