#include "engine/feedback/TimeScaleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void TimeScaleEvent::Trigger(TimeScaleMethods method, float timeScale, float duration, bool lerp,
                             float lerpSpeed, bool infinite) {
  Engine::Current().Service<TimeScaleManager>().Handle(method, timeScale, duration, lerp, lerpSpeed,
                                                       infinite);
}

TimeScaleManager::TimeScaleManager() : EngineService({FramePhase::AfterTimers}) {}

void TimeScaleManager::Handle(TimeScaleMethods method, float timeScale, float duration, bool lerp,
                              float lerpSpeed, bool infinite) {
  if (method == TimeScaleMethods::Reset) {
    active_ = returning_ = false;
    Time::timeScale(normal_);
    return;
  }
  // A new effect replaces whatever effect is running.
  active_ = true;
  returning_ = false;
  target_ = timeScale < 0.0f ? 0.0f : timeScale;
  remaining_ = duration;
  lerp_ = lerp;
  lerpSpeed_ = lerpSpeed;
  infinite_ = infinite;
  if (!lerp_) Time::timeScale(target_);
}

void TimeScaleManager::OnPhase(FramePhase) {
  if (!active_ && !returning_) return;
  const float delta = Time::unscaledDeltaTime();
  if (active_ && !infinite_) {
    remaining_ -= delta;
    if (remaining_ <= 0.0f) {
      active_ = false;
      returning_ = lerp_;
      if (!lerp_) Time::timeScale(normal_);
    }
  }
  Apply(delta);
}

void TimeScaleManager::Apply(float delta) {
  if (!lerp_) return;
  const float goal = active_ ? target_ : normal_;
  float scale = Lerp(Time::timeScale(), goal, delta * lerpSpeed_);
  if (Approximately(scale, goal) || std::fabs(scale - goal) < 1e-3f) {
    scale = goal;
    returning_ = false;
  }
  Time::timeScale(scale);
}

}  // namespace engine
