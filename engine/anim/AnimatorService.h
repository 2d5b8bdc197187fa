#pragma once

#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

// Advances the enabled animators once a frame, after the tweens, in the order they were enabled.
class AnimatorService final : public EngineService {
 public:
  AnimatorService();

  void Add(Animator& animator);
  void Remove(const Animator& animator);
  void OnPhase(FramePhase phase) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
