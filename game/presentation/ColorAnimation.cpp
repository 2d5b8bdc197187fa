/*
 * Runs the colour pulse as a coroutine in which each leg starts a tint and then waits before the
 * next one. Animate(true) starts the looping form, also from the first OnEnable if animateOnStart
 * is set, and PlayOnce runs a single cycle.
 */
#include "game/presentation/ColorAnimation.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {

void ColorAnimation::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  _image = gameObject().GetComponent<engine::Image>();
  if (animateOnStart) Animate(true);
}

void ColorAnimation::Animate(bool value) {
  animate = value;
  if (value) StartCoroutine(Pulse(true));
}

void ColorAnimation::PlayOnce() {
  StartCoroutine(Pulse(false));
}

engine::Routine ColorAnimation::Pulse(bool repeat) {
  do {
    // Tested only between cycles, so clearing the flag midway still lets the tint go back to
    // startColor. PlayOnce skips the test and runs even while `animate` is false.
    if (repeat && !animate) co_return;
    TintTo(endColor);
    co_await engine::WaitForSecondsRealtime(AnimationSpeed);
    TintTo(startColor);
    co_await engine::WaitForSecondsRealtime(AnimationSpeed);
  } while (repeat);
}

void ColorAnimation::TintTo(const engine::Color& color) {
  if (_image) engine::Tweens::Tint(*_image, color, AnimationSpeed);
}

void ColorAnimation::Reflect(engine::TypeBuilder<ColorAnimation>& type) {
  type.Field("animateOnStart", &ColorAnimation::animateOnStart)
      .Field("AnimationSpeed", &ColorAnimation::AnimationSpeed)
      .Field("startColor", &ColorAnimation::startColor)
      .Field("endColor", &ColorAnimation::endColor)
      .Field("animate", &ColorAnimation::animate)
      .Method("PlayOnce", &ColorAnimation::PlayOnce);
}

namespace {
const engine::ComponentRegistration<ColorAnimation> registration{"ColorAnimation"};
}

}  // namespace game
