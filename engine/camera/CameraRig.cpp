/*
 * After LateUpdate, picks one live virtual camera and hands it, with the frame's time step, to
 * every known brain. Entries are Refs that can turn null, so lookups skip such entries and each
 * removal sweeps them out as well.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

CameraRig::CameraRig() : EngineService({FramePhase::AfterLateUpdate}, ServiceOrder::Camera) {}

void CameraRig::Add(VirtualCamera& camera) {
  // Adding a camera again moves it to the end with a new, higher order, so it is listed once and
  // wins among equal priorities.
  Remove(camera);
  cameras_.push_back({Ref<VirtualCamera>(camera), nextOrder_++});
}

void CameraRig::Remove(const VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Enabled& enabled) {
    return !enabled.camera || enabled.camera.Get() == &camera;
  });
}

void CameraRig::Add(CameraBrain& brain) {
  Remove(brain);
  brains_.push_back(Ref<CameraBrain>(brain));
}

void CameraRig::Remove(const CameraBrain& brain) {
  std::erase_if(brains_,
                [&](const Ref<CameraBrain>& known) { return !known || known.Get() == &brain; });
}

VirtualCamera* CameraRig::LiveCamera() const {
  const Enabled* best = nullptr;
  for (const Enabled& enabled : cameras_) {
    const VirtualCamera* camera = enabled.camera.Get();
    if (!camera) continue;
    // Priorities 10, 20 and 20 with orders 1, 2 and 3 give the third camera: the higher priority
    // first, then the later order.
    if (!best || camera->priority() > best->camera->priority() ||
        (camera->priority() == best->camera->priority() && enabled.order > best->order))
      best = &enabled;
  }
  return best ? best->camera.Get() : nullptr;
}

float CameraRig::GetInputAxis(std::string_view axisName) const {
  return axisHook_ ? axisHook_(axisName) : Input::GetAxis(axisName);
}

void CameraRig::OnPhase(FramePhase) {
  VirtualCamera* live = LiveCamera();
  const double delta = Engine::Current().time().deltaTime;
  for (const Ref<CameraBrain>& brain : brains_) {
    if (CameraBrain* known = brain.Get()) known->Place(live, delta);
  }
}

}  // namespace engine
