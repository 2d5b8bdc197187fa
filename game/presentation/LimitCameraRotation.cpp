/*
 * Tracks which touch steers the camera and turns that touch's movement into axis values. Update
 * maintains cameraFingerID: it lets go of an ended touch and searches for another when a touch
 * begins. In VirtualCamera mode the rig calls HandleAxisInputDelegate through the hook set in
 * Start, and that call relies on the id Update left behind. The id is a position in the current
 * touch list, with -1 for no finger.
 */
#include "game/presentation/LimitCameraRotation.h"

#include <string>

#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace game {

void LimitCameraRotation::Start() {
  if (useType == UseType::VirtualCamera) {
    // Once this component is gone the rig reads the plain input axes again.
    const engine::Ref<LimitCameraRotation> self(*this);
    engine::Engine::Current().Service<engine::CameraRig>().SetAxisInputHook(
        [self](std::string_view axisName) {
          if (LimitCameraRotation* live = self.Get())
            return live->HandleAxisInputDelegate(axisName);
          return engine::Input::GetAxis(axisName);
        });
  }
  pointerData = engine::PointerEventData{};
  cameraFingerID = -1;
  canSwipe = true;
}

// A frame without touches leaves the id as it was; HandleAxisInputDelegate checks the touch count
// itself and returns 0 then. The range test stands before GetTouch so that a list that has become
// shorter is not read past its end.
void LimitCameraRotation::Update() {
  const int count = engine::Input::touchCount();
  if (count == 0) return;
  // A cancelled touch does not let go of the camera; only an ended one does.
  if (cameraFingerID > count - 1 ||
      (cameraFingerID >= 0 &&
       engine::Input::GetTouch(cameraFingerID).phase == engine::TouchPhase::Ended))
    cameraFingerID = -1;
  for (int i = 0; i < count; ++i) {
    // A finger that holds the camera keeps it: new touches are considered only while the id is
    // negative.
    if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began && cameraFingerID < 0)
      cameraFingerID = FindCameraTouch();
  }
}

int LimitCameraRotation::FindCameraTouch() {
  engine::EventSystem& events = engine::EventSystem::current();
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    pointerData.position = engine::Input::GetTouch(i).position;
    events.RaycastAll(pointerData, results);
    for (const engine::RaycastResult& result : results) {
      if (const engine::GameObject* object = result.gameObject.Get();
          object && object->CompareTag("CameraControl"))
        return i;
    }
  }
  return -1;
}

float LimitCameraRotation::HandleAxisInputDelegate(std::string_view axisName) {
  const int count = engine::Input::touchCount();
  if (cameraFingerID < 0 && count > 0) return 0.0f;
  if (!canSwipe) return 0.0f;
  const bool horizontal = axisName == "Mouse X";
  if (!horizontal && axisName != "Mouse Y") {
    engine::Log::Error("Input <" + std::string(axisName) + "> not recognized.");
    return 0.0f;
  }
  // The mouse is a finger too, so with no touch nothing steers.
  if (count == 0) return 0.0f;
  // The id is at least 0 here, since a negative one with touches down has already returned. With
  // both sensitivities at 10, a move of (20, 5) gives 2 for "Mouse X" and -0.5 for "Mouse Y"; a
  // larger sensitivity turns the camera less.
  const engine::Vector2 moved = engine::Input::GetTouch(cameraFingerID).deltaPosition;
  return horizontal ? moved.x / TouchSensitivity_x : -moved.y / TouchSensitivity_y;
}

void LimitCameraRotation::Reflect(engine::TypeBuilder<LimitCameraRotation>& type) {
  type.Field("TouchSensitivity_x", &LimitCameraRotation::TouchSensitivity_x)
      .Field("TouchSensitivity_y", &LimitCameraRotation::TouchSensitivity_y)
      .Field("useType", &LimitCameraRotation::useType);
}

namespace {
const engine::EnumRegistration<LimitCameraRotation::UseType> useTypeRegistration{
    "LimitCameraRotation.UseType",
    {{"Simple", LimitCameraRotation::UseType::Simple},
     {"VirtualCamera", LimitCameraRotation::UseType::VirtualCamera}}};
const engine::ComponentRegistration<LimitCameraRotation> registration{"LimitCameraRotation"};
}  // namespace

}  // namespace game
