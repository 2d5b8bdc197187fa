#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

// Keeps the projection of a point in the camera's own plane finite: it lands far off screen
// on the side it lies, instead of at infinity.
constexpr float kMinimumDepth = 1e-6f;

}  // namespace

namespace {
// Bumped whenever a camera is switched on or off, so the kept answer of main() is asked again.
unsigned camerasSwitched = 0;
}  // namespace

void Camera::OnEnable() {
  ++camerasSwitched;
}

void Camera::OnDisable() {
  ++camerasSwitched;
}

Camera* Camera::main() {
  // Asked many times a frame (aiming, indicators, drawing); the search over every object runs
  // once a frame, or again when cameras were switched or the one found stops qualifying.
  static Ref<Camera> found;
  static const Engine* foundIn = nullptr;
  static int foundAtFrame = -1;
  static unsigned foundAfterSwitch = 0;
  const auto qualifies = [](const Camera& camera) {
    return camera.isActiveAndEnabled() && camera.gameObject().CompareTag("MainCamera");
  };
  Camera* cached = found.Get();
  if (cached && foundIn == &Engine::Current() && foundAtFrame == Time::frameCount() &&
      foundAfterSwitch == camerasSwitched && qualifies(*cached))
    return cached;
  found = Ref<Camera>();
  foundIn = &Engine::Current();
  foundAtFrame = Time::frameCount();
  foundAfterSwitch = camerasSwitched;
  for (Camera* camera : FindObjectsOfType<Camera>()) {
    if (qualifies(*camera)) {
      found = Ref<Camera>(*camera);
      return camera;
    }
  }
  return nullptr;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vector3 Camera::forward() const {
  return transform().forward();
}

Vector2 Camera::HalfExtentAtUnitDistance() const {
  const float halfHeight = Tan(fieldOfView_ * 0.5f * kDeg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Transform& eye = transform();
  const Vector3 local = glm::inverse(eye.rotation()) * (worldPoint - eye.position());
  const float depth =
      std::fabs(local.z) < kMinimumDepth ? std::copysign(kMinimumDepth, local.z) : local.z;
  const Vector2 half = HalfExtentAtUnitDistance();
  const Vector2 ndc{local.x / (depth * half.x), local.y / (depth * half.y)};
  return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
          (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  const Transform& eye = transform();
  const Vector2 half = HalfExtentAtUnitDistance();
  const Vector2 ndc{screenPoint.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f,
                    screenPoint.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f};
  const Vector3 local{ndc.x * half.x, ndc.y * half.y, 1.0f};
  const Quaternion rotation = eye.rotation();
  return {eye.position() + rotation * (local * nearClipPlane_), glm::normalize(rotation * local)};
}

void Camera::Reflect(TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView_)
      .Field("nearClipPlane", &Camera::nearClipPlane_)
      .Field("farClipPlane", &Camera::farClipPlane_);
}

namespace {
const ComponentRegistration<Camera> registration{"Camera"};
}  // namespace

}  // namespace engine
