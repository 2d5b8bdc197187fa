#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenState.h"

namespace engine {

// A handle to a tween or delayed call, returned by the Tweens factories for setting it up in
// one chain: Tweens::To(...).SetEase(Ease::Linear).OnComplete(...). It never keeps a tween
// alive; once the tween has completed or been killed every call on it does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(const std::shared_ptr<TweenState>& state) : state_(state) {}

  Tween& SetEase(Ease ease);
  // Seconds before the tween starts; it takes its start value only then.
  Tween& SetDelay(float seconds);
  // True: runs on real time, so slow motion and a time scale of 0 do not hold it.
  Tween& SetUpdate(bool independentOfTimeScale);
  // Rounds every value written to whole numbers.
  Tween& SetSnapping(bool snapping);
  // How many times the tween runs; negative runs it forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs once when the tween completes, never for a tween whose target was destroyed or that
  // was killed without completing.
  Tween& OnComplete(std::function<void()> callback);
  // Runs after every step that moved the value, the last one included.
  Tween& OnUpdate(std::function<void()> callback);

  // Stops the tween; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<TweenState> Live() const;

  std::weak_ptr<TweenState> state_;
};

}  // namespace engine
