#pragma once

#include "engine/camera/CameraNoise.h"
#include "engine/core/Ref.h"
#include "engine/feedback/Feedback.h"
#include "engine/tween/Tween.h"

namespace engine {

// Shakes a virtual camera: holds its noise channel at the given gains for `duration` seconds,
// then drops the amplitude gain to 0 (the frequency gain stays as it is).
class CameraShakeFeedback final : public Feedback {
 public:
  Ref<CameraNoise> noise;
  float duration = 0.3f;
  float amplitudeGain = 1.2f;
  float frequencyGain = 2.0f;

  void Play(bool independentOfTimeScale) override;
  void Stop() override;

  static void Reflect(TypeBuilder<CameraShakeFeedback>& type);

 private:
  Tween running_;
};

}  // namespace engine
