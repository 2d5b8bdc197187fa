#pragma once

#include "engine/feedback/Feedback.h"
#include "engine/feedback/TimeScaleEvent.h"

namespace engine {

// Raises the time-scale event: slow motion (or any scale) for a real-time duration, or back
// to normal speed.
class TimeScaleFeedback final : public Feedback {
 public:
  TimeScaleMethods method = TimeScaleMethods::For;
  float timeScale = 0.5f;
  float duration = 1.0f;  // real seconds, whatever the player's time base
  bool lerp = false;
  float lerpSpeed = 1.0f;
  bool infinite = false;

  void Play(bool independentOfTimeScale) override;

  static void Reflect(TypeBuilder<TimeScaleFeedback>& type);
};

}  // namespace engine
