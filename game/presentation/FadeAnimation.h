#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Blinks a canvas group: out to transparent and back to opaque, on game time, again and again
// while `_animate` is set. A blink under way always ends opaque.
class FadeAnimation : public engine::Behaviour {
 public:
  // One blink.
  void Animate();

  // Only the first enable looks for the group.
  void OnEnable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<FadeAnimation>& type);

 private:
  bool _animate = false;
  float _animationDuration = 0.5f;  // seconds of the fade-out and of the fade-in each
  engine::Ref<engine::CanvasGroup> _cv;
  bool _animationRunned = false;
  bool enabledBefore_ = false;
};

}  // namespace game
