#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

namespace engine {

enum class LoopType {
  Restart,  // every loop starts again from the start value
  Yoyo,     // every other loop runs back from the target to the start value
};

// One running tween or delayed call, as the tween service steps it. Game code holds a Tween
// handle instead.
struct TweenState {
  Ref<Object> target;
  bool bound = false;                 // dies with `target`; an unbound delayed call never does
  std::unique_ptr<TweenValue> value;  // null for a delayed call
  double duration = 0.0;
  double delay = 0.0;
  double waited = 0.0;   // time spent in the delay so far
  double elapsed = 0.0;  // time spent in the current loop
  int loops = 1;         // negative: forever
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool independentOfTimeScale = false;
  bool snapping = false;
  bool started = false;   // the delay is over and the start value taken
  bool finished = false;  // completed or killed; the service lets it go
  int createdFrame = 0;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  bool alive() const { return !finished && (!bound || target); }
};

}  // namespace engine
