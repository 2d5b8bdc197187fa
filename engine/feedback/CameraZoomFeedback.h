#pragma once

#include "engine/camera/CameraZoom.h"
#include "engine/core/Ref.h"
#include "engine/feedback/Feedback.h"

namespace engine {

// Zooms a virtual camera through its CameraZoom: to `fieldOfView`, held, and back.
class CameraZoomFeedback final : public Feedback {
 public:
  Ref<CameraZoom> zoom;
  float fieldOfView = 50.0f;
  float transition = 0.2f;
  float hold = 0.3f;

  void Play(bool independentOfTimeScale) override;

  static void Reflect(TypeBuilder<CameraZoomFeedback>& type);
};

}  // namespace engine
