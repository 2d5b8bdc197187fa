/*
 * Runs one alpha tween on the referenced canvas group and keeps its handle, so that a replay can
 * replace it and Stop can finish it.
 */
#include "engine/feedback/CanvasGroupFadeFeedback.h"

#include "engine/feedback/FeedbackKinds.h"
#include "engine/tween/UiTweens.h"

namespace engine {

void CanvasGroupFadeFeedback::Play(bool independentOfTimeScale) {
  CanvasGroup* target = group.Get();
  if (!target) return;
  // Killed without completing: the alpha stays where the old fade had got to instead of jumping to
  // its end value.
  running_.Kill();
  running_ = Tweens::Fade(*target, alpha, duration).SetUpdate(independentOfTimeScale);
}

void CanvasGroupFadeFeedback::Stop() {
  running_.Kill(true);
}

void CanvasGroupFadeFeedback::Reflect(TypeBuilder<CanvasGroupFadeFeedback>& type) {
  ReflectTiming(type);
  type.Field("group", &CanvasGroupFadeFeedback::group)
      .Field("alpha", &CanvasGroupFadeFeedback::alpha)
      .Field("duration", &CanvasGroupFadeFeedback::duration);
}

namespace {
const FeedbackRegistration<CanvasGroupFadeFeedback> registration{"CanvasGroupFade"};
}  // namespace

}  // namespace engine
