#pragma once

#include "engine/camera/CameraPose.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;
template <typename T>
class TypeBuilder;

// Sits beside a Camera and puts it where the live virtual camera asks, once a frame after
// LateUpdate. When the live virtual camera changes it blends from wherever the camera is to
// the new one over `defaultBlend` seconds of scaled time (0 cuts); the first one is cut to.
class CameraBrain : public Behaviour {
 public:
  float defaultBlend() const { return defaultBlend_; }
  void defaultBlend(float seconds) { defaultBlend_ = seconds; }
  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool isBlending() const { return blending_; }

  // Called by the camera rig with the live virtual camera, or null when there is none.
  void Place(VirtualCamera* live, double deltaTime);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<CameraBrain>& type);

 private:
  void Follow(VirtualCamera& live, const CameraPose& current);

  float defaultBlend_ = 2.0f;
  Ref<VirtualCamera> live_;
  bool following_ = false;  // has had a live virtual camera, so the next change blends
  bool blending_ = false;
  CameraPose blendFrom_;
  double blendElapsed_ = 0.0;
};

}  // namespace engine
