/*
 * Blinks the group with two chained fades. Update starts a blink when none is running, and
 * _animationRunned stays set from then until the second fade completes, which keeps blinks started
 * by Update from overlapping.
 */
#include "game/presentation/FadeAnimation.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {

void FadeAnimation::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  _cv = gameObject().GetComponent<engine::CanvasGroup>();
}

void FadeAnimation::Update() {
  if (_animate && !_animationRunned) Animate();
}

void FadeAnimation::Animate() {
  // Set before the test for a group, so that without one Update does not call this again on each
  // frame.
  _animationRunned = true;
  if (!_cv) return;
  // The fades belong to the group; the blink's end must not reach a removed animator.
  const engine::Ref<FadeAnimation> self(this);
  engine::Tweens::Fade(*_cv, 0.0f, _animationDuration).OnComplete([self] {
    if (!self || !self->_cv) return;
    engine::Tweens::Fade(*self->_cv, 1.0f, self->_animationDuration).OnComplete([self] {
      // Clearing the flag here lets the next Update begin another blink.
      if (self) self->_animationRunned = false;
    });
  });
}

void FadeAnimation::Reflect(engine::TypeBuilder<FadeAnimation>& type) {
  type.Field("_animate", &FadeAnimation::_animate)
      .Field("_animationDuration", &FadeAnimation::_animationDuration)
      .Method("Animate", &FadeAnimation::Animate);
}

namespace {
const engine::ComponentRegistration<FadeAnimation> registration{"FadeAnimation"};
}

}  // namespace game
