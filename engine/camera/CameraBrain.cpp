/*
 * Compares the virtual camera given to Place with the last one; a change goes through Follow,
 * which decides whether to blend, and the resulting pose is written to the Camera on the same
 * object. Enabling and disabling the brain add it to and remove it from the CameraRig service,
 * which drives Place.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"

namespace engine {

void CameraBrain::Follow(VirtualCamera& live, const CameraPose& current) {
  // Blending from the camera's own pose also covers a change in the middle of a blend and a
  // previous virtual camera that is gone.
  blending_ = following_ && defaultBlend_ > 0.0f;
  blendFrom_ = current;
  blendElapsed_ = 0.0;
  live_ = &live;
  following_ = true;
}

void CameraBrain::Place(VirtualCamera* live, double deltaTime) {
  Camera* camera = gameObject().GetComponent<Camera>();
  if (!camera || !live) return;
  Transform& eye = camera->transform();
  // Must come before the camera is moved below: Follow keeps the pose it has now as the start of
  // the blend.
  if (live != live_.Get()) Follow(*live, {eye.position(), eye.rotation(), camera->fieldOfView()});

  CameraPose pose = live->State();
  if (blending_) {
    blendElapsed_ += deltaTime;
    if (ReachedDuration(blendElapsed_, defaultBlend_)) {
      blending_ = false;
    } else {
      const auto progress = static_cast<float>(blendElapsed_ / defaultBlend_);
      // The goal is the virtual camera's pose of this frame, so a moving one is still met at the
      // end. At 0.5 of 2 seconds progress is 0.25 and the ease gives 0.125.
      pose = Blend(blendFrom_, pose, Evaluate(Ease::InOutQuad, progress));
    }
  }
  eye.position(pose.position);
  eye.rotation(pose.rotation);
  camera->fieldOfView(pose.fieldOfView);
}

void CameraBrain::OnEnable() {
  Engine::Current().Service<CameraRig>().Add(*this);
}

void CameraBrain::OnDisable() {
  if (auto* rig = Engine::Current().FindService<CameraRig>()) rig->Remove(*this);
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& type) {
  type.Field("defaultBlend", &CameraBrain::defaultBlend_);
}

namespace {
const ComponentRegistration<CameraBrain> registration{"CameraBrain"};
}  // namespace

}  // namespace engine
