#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/render/Ray.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A perspective camera looking along its transform's forward (+z) with y up, over the whole
// screen (engine/core/Screen.h). Screen points are pixels from the lower-left corner.
class Camera : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The first enabled camera on an active object tagged "MainCamera", or null. The answer is
  // kept for the frame until a camera is switched on or off, or stops qualifying; retagging an
  // object shows from the next frame.
  static Camera* main();

  // Vertical, in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void nearClipPlane(float distance) { nearClipPlane_ = distance; }
  float farClipPlane() const { return farClipPlane_; }
  void farClipPlane(float distance) { farClipPlane_ = distance; }
  // Width over height of the screen.
  float aspect() const;
  Vector3 forward() const;

  // x and y in pixels from the lower-left corner; z is the distance in front of the camera
  // along its view direction, negative for a point behind it.
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  // The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(const Vector3& screenPoint) const;

  static void Reflect(TypeBuilder<Camera>& type);

 private:
  // Half the view's extent at distance 1: x across, y up.
  Vector2 HalfExtentAtUnitDistance() const;

  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
};

}  // namespace engine
