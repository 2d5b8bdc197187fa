/*
 * Builds the camera's perspective matrix and the sun's orthographic one, and packs them with the
 * size, the eye and the far plane. Both matrices are left-handed, with depth from -1 to 1.
 */
#include "engine/render/WorldViewOf.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Sun.h"

namespace engine {
namespace {

constexpr float kShadowHalfExtent = 30.0f;  // scene units round the camera's focus

glm::mat4 CameraTransform(const Camera& camera) {
  const Transform& eye = camera.transform();
  return glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
}

glm::mat4 ViewProjection(const Camera& camera, float aspect) {
  const glm::mat4 projection = glm::perspectiveLH_NO(camera.fieldOfView() * kDeg2Rad, aspect,
                                                     camera.nearClipPlane(), camera.farClipPlane());
  // The view is the inverse of the camera's placement, which is built from position and rotation
  // only.
  return projection * glm::inverse(CameraTransform(camera));
}

glm::mat4 LightViewProjection(const Camera& camera) {
  const Vector3 eye = camera.transform().position();
  // The focus lies 24 units ahead of the eye, then drops to y = 0, so the shadow box is spent on
  // ground the camera looks towards.
  Vector3 focus = eye + camera.forward() * (kShadowHalfExtent * 0.8f);
  focus.y = 0.0f;
  // The up vector is z because it must not run parallel to the steep sun direction; 80 units back
  // lies within the depth range of 1 to 200.
  const glm::mat4 view =
      glm::lookAtLH(focus + kSunDirection * 80.0f, focus, Vector3(0.0f, 0.0f, 1.0f));
  const glm::mat4 projection = glm::orthoLH_NO(-kShadowHalfExtent, kShadowHalfExtent,
                                               -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 200.0f);
  return projection * view;
}

}  // namespace

// The height must not be 0, as the aspect divides by it.
WorldView WorldViewOf(const Camera& camera, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return {width,
          height,
          ViewProjection(camera, aspect),
          LightViewProjection(camera),
          camera.transform().position(),
          camera.farClipPlane()};
}

}  // namespace engine
