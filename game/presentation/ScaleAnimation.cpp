#include "game/presentation/ScaleAnimation.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void ScaleAnimation::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  origiginalValue = useOriginalValues ? transform().localScale() : initialScale;
  if (animateOnStart) Animate(true);
}

void ScaleAnimation::Animate(bool value) {
  animate = value;
  if (value) StartCoroutine(Pulse(true));
}

void ScaleAnimation::PlayOnce() {
  StartCoroutine(Pulse(false));
}

// Each leg's pause is as long as its tween and does not wait for it, so under slow motion a
// single pulse may turn back before it has reached `endValue`.
engine::Routine ScaleAnimation::Pulse(bool repeat) {
  do {
    if (repeat && !animate) co_return;
    engine::Tweens::Scale(transform(), endValue, AnimationSpeed).SetUpdate(repeat);
    co_await engine::WaitForSecondsRealtime(AnimationSpeed);
    engine::Tweens::Scale(transform(), origiginalValue, AnimationSpeed).SetUpdate(repeat);
    co_await engine::WaitForSecondsRealtime(AnimationSpeed);
  } while (repeat);
}

void ScaleAnimation::Reflect(engine::TypeBuilder<ScaleAnimation>& type) {
  type.Field("animate", &ScaleAnimation::animate)
      .Field("animateOnStart", &ScaleAnimation::animateOnStart)
      .Field("useOriginalValues", &ScaleAnimation::useOriginalValues)
      .Field("initialScale", &ScaleAnimation::initialScale)
      .Field("AnimationSpeed", &ScaleAnimation::AnimationSpeed)
      .Field("endValue", &ScaleAnimation::endValue)
      .Method("PlayOnce", &ScaleAnimation::PlayOnce);
}

namespace {
const engine::ComponentRegistration<ScaleAnimation> registration{"ScaleAnimation"};
}

}  // namespace game
