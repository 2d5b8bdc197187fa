#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

namespace detail {
Tween AddTween(Object* target, std::unique_ptr<TweenValue> value, float duration);
}  // namespace detail

// Making tweens and delayed calls. A tween belongs to its target (the component or game object
// it animates) and dies with it: it is checked on every step, also during its delay, and then
// neither touches the target nor calls back. It takes its start value when it starts, after
// its delay. The default ease is out-quad, on scaled time.
namespace Tweens {

// Moves a float, 2D or 3D vector, colour or rotation from its value at the start to `to` over
// `duration` seconds, through `getter` and `setter`, which may touch `target` freely.
template <typename T>
requires Tweenable<T> Tween To(Object& target, std::type_identity_t<std::function<T()>> getter,
                               std::type_identity_t<std::function<void(T)>> setter, T to,
                               float duration) {
  return detail::AddTween(
      &target, std::make_unique<PropertyTween<T>>(std::move(getter), std::move(setter), to),
      duration);
}

// Calls `callback` after `delay` seconds. The call belongs to nothing and survives scene
// loads; give it an owner when it reaches into an object.
Tween DelayedCall(float delay, std::function<void()> callback);
// The same, dropped unannounced if `owner` is destroyed first.
Tween DelayedCall(Object& owner, float delay, std::function<void()> callback);

// Kills every tween and delayed call bound to `target` (exactly that object, not its
// children or components); with `complete` each jumps to its end and calls back first.
// Returns how many were running.
int Kill(const Object& target, bool complete = false);

}  // namespace Tweens
}  // namespace engine
