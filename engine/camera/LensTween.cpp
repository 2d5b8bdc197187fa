/*
 * Builds a float tween whose getter and setter hold the camera by reference, so the tween must not
 * outlive the camera.
 */
#include "engine/camera/LensTween.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween TweenFieldOfView(VirtualCamera& camera, float fieldOfView, float duration) {
  return Tweens::To<float>(
      camera, [&camera] { return camera.fieldOfView(); },
      [&camera](float value) { camera.fieldOfView(value); }, fieldOfView, duration);
}

}  // namespace engine
