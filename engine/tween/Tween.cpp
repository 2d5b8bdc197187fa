/*
 * The handle's side of a tween: setters look up the shared state through a weak pointer, write one
 * setting and return the handle for chaining. The tween service reads those settings as it steps,
 * so a change made midway counts from the next step.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenService.h"

namespace engine {

std::shared_ptr<TweenState> Tween::Live() const {
  std::shared_ptr<TweenState> state = state_.lock();
  return state && state->alive() ? state : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto state = Live()) state->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Negative delays become 0. The delay is read only until the tween starts; later changes have no
  // effect.
  if (auto state = Live()) state->delay = seconds > 0.0f ? seconds : 0.0;
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  if (auto state = Live()) state->independentOfTimeScale = independentOfTimeScale;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  if (auto state = Live()) state->snapping = snapping;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto state = Live()) {
    // Both 0 and 1 run the tween once.
    state->loops = loops;
    state->loopType = type;
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto state = Live()) state->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto state = Live()) state->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  // Locks directly instead of through Live, so a tween whose target is gone is still marked
  // finished.
  if (auto state = state_.lock()) TweenService::Kill(*state, complete);
}

bool Tween::IsActive() const {
  return Live() != nullptr;
}

}  // namespace engine
