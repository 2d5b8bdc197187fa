#include "engine/feedback/TimeScaleManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

void TimeScaleEvent::Trigger(TimeScaleMethods method, float timeScale, float duration, bool lerp,
                             float lerpSpeed, bool infinite) {
  Engine::Current().Service<TimeScaleManager>().Handle(method, timeScale, duration, lerp, lerpSpeed,
                                                       infinite);
}

TimeScaleManager::TimeScaleManager()
    : EngineService({FramePhase::AfterTimers}, ServiceOrder::TimeScale) {}

void TimeScaleManager::Handle(TimeScaleMethods method, float timeScale, float duration, bool lerp,
                              float lerpSpeed, bool infinite) {
  if (method == TimeScaleMethods::Reset) {
    active_ = returning_ = false;
    Time::timeScale(normal_);
    return;
  }
  // A new effect replaces whatever effect is running.
  triggeredFrame_ = Time::frameCount();
  active_ = true;
  returning_ = false;
  target_ = timeScale < 0.0f ? 0.0f : timeScale;
  duration_ = duration;
  elapsed_ = 0.0;
  lerp_ = lerp;
  lerpSpeed_ = lerpSpeed;
  infinite_ = infinite;
  if (!lerp_) Time::timeScale(target_);
}

void TimeScaleManager::OnPhase(FramePhase) {
  if (!active_ && !returning_) return;
  // The frame that raised the effect had run most of its time before it; the duration counts
  // from the next frame on.
  if (triggeredFrame_ == Time::frameCount()) return;
  // Summed on the engine's double clock: float frame times would drift over a long effect.
  const double delta = Engine::Current().time().unscaledDeltaTime;
  if (active_ && !infinite_) {
    elapsed_ += delta;
    if (ReachedDuration(elapsed_, duration_)) {
      active_ = false;
      returning_ = lerp_;
      if (!lerp_) Time::timeScale(normal_);
    }
  }
  Apply(static_cast<float>(delta));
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
