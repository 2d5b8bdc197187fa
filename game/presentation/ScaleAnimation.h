#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Pulses the local scale of its object between a rest scale and `endValue`. The repeating pulse
// runs on real time so it keeps beating through slow motion; a single pulse runs on game time.
class ScaleAnimation : public engine::Behaviour {
 public:
  bool animate = true;  // read at the top of every cycle
  bool animateOnStart = false;
  bool useOriginalValues = true;
  engine::Vector3 initialScale{0.0f};
  float AnimationSpeed = 0.0f;  // seconds per leg
  engine::Vector3 endValue{0.0f};
  engine::Vector3 origiginalValue{0.0f};

  bool Animate() const { return animate; }
  // True starts another loop beside any running one; false lets every loop finish its cycle.
  void Animate(bool value);
  void PlayOnce();

  // Only the first enable fixes the rest scale.
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<ScaleAnimation>& type);

 private:
  engine::Routine Pulse(bool repeat);

  bool enabledBefore_ = false;
};

}  // namespace game
