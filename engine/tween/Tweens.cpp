#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenService.h"

namespace engine {
namespace {

TweenService& Tweening() {
  return Engine::Current().Service<TweenService>();
}

}  // namespace

namespace detail {

Tween AddTween(Object* target, std::unique_ptr<TweenValue> value, float duration) {
  return Tween(Tweening().Add(target, std::move(value), duration));
}

}  // namespace detail

namespace Tweens {
namespace {

// A delayed call is a tween with nothing to move that lasts as long as the delay, so
// SetDelay, SetUpdate and loops work on it as on any tween.
Tween MakeDelayedCall(Object* owner, float delay, std::function<void()> callback) {
  return detail::AddTween(owner, nullptr, delay).OnComplete(std::move(callback));
}

}  // namespace

Tween DelayedCall(float delay, std::function<void()> callback) {
  return MakeDelayedCall(nullptr, delay, std::move(callback));
}

Tween DelayedCall(Object& owner, float delay, std::function<void()> callback) {
  return MakeDelayedCall(&owner, delay, std::move(callback));
}

int Kill(const Object& target, bool complete) {
  return Tweening().Kill(target, complete);
}

}  // namespace Tweens
}  // namespace engine
