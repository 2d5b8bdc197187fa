#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

// One authored binding: call `method` on the component `target` with a fixed argument.
struct AuthoredCall {
  Ref<Object> target;
  const MethodInfo* method = nullptr;
  MethodArgument argument;
};

// A list of callbacks set in content (and listeners added by code), run in order. A call whose
// target has been destroyed is skipped.
class AuthoredEvent {
 public:
  void Invoke() const;
  void AddListener(std::function<void()> listener);
  void AddCall(AuthoredCall call);
  bool empty() const { return calls_.empty() && listeners_.empty(); }

 private:
  std::vector<AuthoredCall> calls_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
