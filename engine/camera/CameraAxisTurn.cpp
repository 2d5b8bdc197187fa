/*
 * Adds up mouse input into a clamped yaw and pitch and rebuilds the target's local rotation from
 * them. Start keeps the rotation the target has then, and LateUpdate works from that copy rather
 * than the current rotation, so rounding does not pile up.
 */
#include "engine/camera/CameraAxisTurn.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"

namespace engine {

Transform& CameraAxisTurn::Target() const {
  Transform* target = target_.Get();
  return target ? *target : transform();
}

void CameraAxisTurn::Start() {
  authored_ = Target().localRotation();
}

void CameraAxisTurn::LateUpdate() {
  const CameraRig& rig = Engine::Current().Service<CameraRig>();
  const float x = rig.GetInputAxis("Mouse X"), y = rig.GetInputAxis("Mouse Y");
  if (x == 0.0f && y == 0.0f) return;
  // At 34 degrees an input of 1 gives 37, kept as the default limit of 35.
  turned_.x = std::clamp(turned_.x + x * degreesPerUnit_, yawLimits_.x, yawLimits_.y);
  turned_.y =
      std::clamp(turned_.y + (invertY_ ? -y : y) * degreesPerUnit_, pitchLimits_.x, pitchLimits_.y);
  const Quaternion yaw = AngleAxis(turned_.x, Vector3(0, 1, 0));
  const Quaternion pitch = AngleAxis(turned_.y, Vector3(1, 0, 0));
  // Yaw, on the left, turns about the parent's up axis and pitch, on the right, about the target's
  // own x axis; swapped, yaw would lean with a tilted camera.
  Target().localRotation(yaw * authored_ * pitch);
}

void CameraAxisTurn::Reflect(TypeBuilder<CameraAxisTurn>& type) {
  type.Field("target", &CameraAxisTurn::target_)
      .Field("degreesPerUnit", &CameraAxisTurn::degreesPerUnit_)
      .Field("yawLimits", &CameraAxisTurn::yawLimits_)
      .Field("pitchLimits", &CameraAxisTurn::pitchLimits_)
      .Field("invertY", &CameraAxisTurn::invertY_);
}

namespace {
const ComponentRegistration<CameraAxisTurn> registration{"CameraAxisTurn"};
}  // namespace

}  // namespace engine
