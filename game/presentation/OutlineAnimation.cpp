/*
 * Drives the fill of an OutlineEffect with tweens. Update starts the repeating pulse when
 * `animation` is set and the previous one has ended, PlayOnce starts a single pulse, and both go
 * through Pulse, which chains two FillTo legs. animationIsStopped is the latch between frames:
 * Update clears it and the end of the second leg sets it again.
 */
#include "game/presentation/OutlineAnimation.h"

#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace game {

void OutlineAnimation::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  _outlineEffect = gameObject().GetComponent<engine::OutlineEffect>();
  if (_outlineEffect) _outlineEffect->fillAmount(interval.x);
}

void OutlineAnimation::Update() {
  if (!animation || !animationIsStopped) return;
  // Cleared before the pulse starts, so the following frames do not stack more pulses on it.
  animationIsStopped = false;
  // The repeating pulse runs on real time: obstacles keep glowing through their slow motion.
  Pulse(true, [this] { animationIsStopped = true; });
}

void OutlineAnimation::PlayOnce() {
  Pulse(false, {});
}

void OutlineAnimation::ChangeOutlineState(bool state) {
  if (_outlineEffect) _outlineEffect->enabled(state);
}

void OutlineAnimation::Pulse(bool independentOfTimeScale, std::function<void()> onDone) {
  FillTo(interval.y, independentOfTimeScale)
      .OnComplete([this, independentOfTimeScale, onDone = std::move(onDone)] {
        FillTo(interval.x, independentOfTimeScale).OnComplete(onDone);
      });
}

engine::Tween OutlineAnimation::FillTo(float target, bool independentOfTimeScale) {
  if (!_outlineEffect) return {};
  const engine::Ref<engine::OutlineEffect> effect = _outlineEffect;
  // Both accessors test the Ref at each step, so a tween that outlasts the effect writes nothing.
  return engine::Tweens::To<float>(
             *this, [effect] { return effect ? effect->fillAmount() : 0.0f; },
             [effect](float fill) {
               if (effect) effect->fillAmount(fill);
             },
             target, animationSpeed)
      .SetUpdate(independentOfTimeScale);
}

void OutlineAnimation::Reflect(engine::TypeBuilder<OutlineAnimation>& type) {
  type.Field("interval", &OutlineAnimation::interval)
      .Field("animationSpeed", &OutlineAnimation::animationSpeed)
      .Field("animation", &OutlineAnimation::animation)
      .Method("PlayOnce", &OutlineAnimation::PlayOnce)
      .Method("ChangeOutlineState", &OutlineAnimation::ChangeOutlineState);
}

namespace {
const engine::ComponentRegistration<OutlineAnimation> registration{"OutlineAnimation"};
}

}  // namespace game
