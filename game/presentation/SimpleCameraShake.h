#pragma once

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Shakes the view for a short fixed time by holding a virtual camera's noise channel at a set
// amplitude and frequency; between shakes the amplitude is held at 0. Content binds ShakeOnce
// to the moments that shake the camera.
class SimpleCameraShake : public Singleton<SimpleCameraShake> {
 public:
  engine::Ref<engine::VirtualCamera> VirtualCamera;
  float ShakeDuration = 0.3f;
  float ShakeAmplitude = 1.2f;
  float ShakeFrequency = 2.0f;

  // Starts a shake of the full duration; a shake under way starts over, shakes do not add up.
  void ShakeOnce() { ShakeElapsedTime = ShakeDuration; }
  float shakeElapsedTime() const { return ShakeElapsedTime; }

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::TypeBuilder<SimpleCameraShake>& type);

 private:
  engine::Ref<engine::CameraNoise> virtualCameraNoise;
  float ShakeElapsedTime = 0.0f;
};

}  // namespace game
