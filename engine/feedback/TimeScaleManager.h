#pragma once

#include "engine/core/EngineService.h"
#include "engine/feedback/TimeScaleEvent.h"

namespace engine {

// Drives Time::timeScale for slow-motion effects. Durations run in real time, so slow motion
// ends on schedule however slow it is. With lerp the scale eases towards the target (and back
// to normal afterwards) by `lerpSpeed` × the real frame time of the remaining gap each frame;
// without it the scale jumps. An infinite effect holds until Reset. It outlives scene loads,
// like the engine's clocks.
class TimeScaleManager final : public EngineService {
 public:
  TimeScaleManager();

  void Handle(TimeScaleMethods method, float timeScale, float duration, bool lerp, float lerpSpeed,
              bool infinite);
  void OnPhase(FramePhase phase) override;

  bool effectActive() const { return active_; }
  // The scale the game runs at when no effect holds it.
  float normalTimeScale() const { return normal_; }

 private:
  void Apply(float delta);

  float normal_ = 1.0f;
  float target_ = 1.0f;
  double duration_ = 0.0;  // real seconds
  double elapsed_ = 0.0;
  float lerpSpeed_ = 0.0f;
  bool lerp_ = false;
  bool infinite_ = false;
  bool active_ = false;
  bool returning_ = false;  // lerping back to normal after the effect ended
  int triggeredFrame_ = -1;
};

}  // namespace engine
