#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/tween/TweenState.h"

namespace engine {

class Object;

// Steps every tween and delayed call once a frame, after timers. A tween made during a frame
// starts counting at the next one, like a timer, so a 0.5 s delay made now ends 0.5 s of
// frames later.
class TweenService final : public EngineService {
 public:
  TweenService();

  // `target` is what the tween dies with; null for a delayed call that belongs to nothing.
  std::shared_ptr<TweenState> Add(Object* target, std::unique_ptr<TweenValue> value,
                                  float duration);
  // Kills every tween bound to `target`; returns how many.
  int Kill(const Object& target, bool complete);
  // Jumps to the end (when `complete`, running the end callbacks) and stops.
  static void Kill(TweenState& tween, bool complete);

  void OnPhase(FramePhase phase) override;
  std::size_t activeCount() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
