#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/OutlineEffect.h"
#include "engine/tween/Tween.h"
#include "game/flow/Singleton.h"

namespace game {

// Shows or hides every obstacle outline at once and pulses the outline's fill between a rest
// and a peak amount. Showing and pulsing are independent: a pulse may run while hidden.
class OutlineAnimation : public Singleton<OutlineAnimation> {
 public:
  engine::Vector2 interval{0.0f};  // x: rest fill, y: peak fill
  float animationSpeed = 0.0f;     // seconds per leg of a pulse
  bool animation = false;          // pulse again and again while true
  bool animationIsStopped = true;

  bool Animate() const { return animation; }
  void Animate(bool value) { animation = value; }
  // One pulse on game time, beside whatever the repeating pulse is doing.
  void PlayOnce();
  void ChangeOutlineState(bool state);

  // Only the first enable finds the effect and sets it to its rest fill.
  void OnEnable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<OutlineAnimation>& type);

 private:
  void Pulse(bool independentOfTimeScale, std::function<void()> onDone);
  engine::Tween FillTo(float target, bool independentOfTimeScale);

  engine::Ref<engine::OutlineEffect> _outlineEffect;
  bool enabledBefore_ = false;
};

}  // namespace game
