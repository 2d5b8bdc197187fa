#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Turns a virtual camera (its `target` transform, else its own object) by the rig's input axes,
// within limits round the way it was authored: "Mouse X" turns it about the up axis, "Mouse Y"
// tilts it. The axes come through the rig's axis-input hook, so a swipe handler can decide
// what counts as input.
class CameraAxisTurn : public Behaviour {
 public:
  // Degrees of yaw and pitch so far, inside the limits.
  const Vector2& turned() const { return turned_; }

  void Start() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<CameraAxisTurn>& type);

 private:
  Transform& Target() const;

  Ref<Transform> target_;
  float degreesPerUnit_ = 3.0f;
  Vector2 yawLimits_{-35.0f, 35.0f};
  Vector2 pitchLimits_{-15.0f, 15.0f};
  bool invertY_ = false;

  Quaternion authored_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector2 turned_{0.0f};
};

}  // namespace engine
