#include "engine/core/AuthoredEvent.h"

#include <utility>

namespace engine {

void AuthoredEvent::Invoke() const {
  // Copies, so a callback that changes this event (or destroys its owner) cannot pull the
  // list from under the loop.
  const std::vector<AuthoredCall> calls = calls_;
  const std::vector<std::function<void()>> listeners = listeners_;
  for (const AuthoredCall& call : calls) {
    if (Object* target = call.target.Get()) call.method->call(*target, call.argument);
  }
  for (const auto& listener : listeners) listener();
}

void AuthoredEvent::AddListener(std::function<void()> listener) {
  listeners_.push_back(std::move(listener));
}

void AuthoredEvent::AddCall(AuthoredCall call) {
  calls_.push_back(std::move(call));
}

}  // namespace engine
