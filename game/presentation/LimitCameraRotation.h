#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Lets the player turn the camera with a swipe, but only with a finger that went down on an
// interface area tagged "CameraControl"; the mouse is such a finger (see
// engine::InputService::kFingerButton), so a mouse drag that begins elsewhere, aiming, turns
// nothing. It answers the camera rig's requests for the "Mouse X" and "Mouse Y" axes.
class LimitCameraRotation : public engine::Behaviour {
 public:
  enum class UseType { Simple = 0, VirtualCamera = 1 };

  float TouchSensitivity_x = 10.0f;  // pixels of finger travel per unit of "Mouse X"
  float TouchSensitivity_y = 10.0f;  // pixels of finger travel per unit of "Mouse Y"
  // Simple leaves the rig's axes alone; VirtualCamera installs this as the rig's axis hook.
  UseType useType = UseType::Simple;

  bool CanSwipe() const { return canSwipe; }
  void CanSwipe(bool value) { canSwipe = value; }
  int CameraFingerID() const { return cameraFingerID; }

  // The position in this frame's touches of the first one over a "CameraControl" area (any
  // element under it counts, not only the topmost), or -1.
  int FindCameraTouch();
  // The axis value for this frame; 0 for no input. Other names than "Mouse X" and "Mouse Y"
  // are an error.
  float HandleAxisInputDelegate(std::string_view axisName);

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<LimitCameraRotation>& type);

 private:
  std::vector<engine::RaycastResult> results;
  engine::PointerEventData pointerData;
  int cameraFingerID = -1;
  bool canSwipe = true;
};

}  // namespace game
