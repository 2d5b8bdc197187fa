/*
 * Answers with its transform's pose and its own field of view, shifted by a CameraNoise on the
 * same object if there is one. Being enabled registers it with the CameraRig service, which picks
 * among the registered cameras by priority.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

CameraNoise* VirtualCamera::noise() const {
  return gameObject().GetComponent<CameraNoise>();
}

CameraPose VirtualCamera::State() const {
  const Transform& t = transform();
  CameraPose pose{t.position(), t.rotation(), fieldOfView_};
  if (const CameraNoise* channel = noise()) {
    // The offset is turned by the rotation without noise, so it must be added before the next line
    // changes that rotation.
    pose.position += pose.rotation * channel->positionOffset();
    pose.rotation = pose.rotation * channel->rotationOffset();
  }
  return pose;
}

void VirtualCamera::OnEnable() {
  Engine::Current().Service<CameraRig>().Add(*this);
}

void VirtualCamera::OnDisable() {
  if (auto* rig = Engine::Current().FindService<CameraRig>()) rig->Remove(*this);
}

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
  type.Field("priority", &VirtualCamera::priority_)
      .Field("fieldOfView", &VirtualCamera::fieldOfView_);
}

namespace {
const ComponentRegistration<VirtualCamera> registration{"VirtualCamera"};
}  // namespace

}  // namespace engine
