#include "engine/feedback/ScalePunchFeedback.h"

#include "engine/feedback/FeedbackKinds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Swings about 0 and dies down to exactly 0 at the end.
Vector3 PunchOffset(const Vector3& punch, int oscillations, float progress) {
  return punch * Sin(2.0f * kPi * static_cast<float>(oscillations) * progress) * (1.0f - progress);
}

}  // namespace

void ScalePunchFeedback::Play(bool independentOfTimeScale) {
  Transform* t = target.Get();
  if (!t) return;
  // A punch still under way first settles, so punches in quick succession never move the rest
  // scale.
  running_.Kill(true);
  const Vector3 rest = t->localScale();
  running_ = Tweens::To<float>(
                 *t, [] { return 0.0f; },
                 [t, rest, punch = punch, oscillations = oscillations](float progress) {
                   t->localScale(rest + PunchOffset(punch, oscillations, progress));
                 },
                 1.0f, duration)
                 .SetEase(Ease::Linear)
                 .SetUpdate(independentOfTimeScale);
}

void ScalePunchFeedback::Stop() {
  running_.Kill(true);
}

void ScalePunchFeedback::Reflect(TypeBuilder<ScalePunchFeedback>& type) {
  ReflectTiming(type);
  type.Field("target", &ScalePunchFeedback::target)
      .Field("punch", &ScalePunchFeedback::punch)
      .Field("duration", &ScalePunchFeedback::duration)
      .Field("oscillations", &ScalePunchFeedback::oscillations);
}

namespace {
const FeedbackRegistration<ScalePunchFeedback> registration{"ScalePunch"};
}  // namespace

}  // namespace engine
