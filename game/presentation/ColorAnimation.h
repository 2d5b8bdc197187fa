#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Pulses the colour of the interface image on its object between `startColor` and `endColor`.
// The colour moves on game time while the pauses between legs run on real time, so in slow
// motion a new leg starts before the last one has arrived and both pull at the colour.
class ColorAnimation : public engine::Behaviour {
 public:
  bool animateOnStart = false;
  float AnimationSpeed = 1.0f;  // seconds per leg and per pause
  engine::Color startColor = engine::Colors::white;
  engine::Color endColor = engine::Colors::white;
  bool animate = true;  // read at the top of every cycle

  bool Animate() const { return animate; }
  // True starts another loop beside any running one; false lets every loop finish its cycle.
  void Animate(bool value);
  void PlayOnce();

  // Only the first enable sets the animator up.
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<ColorAnimation>& type);

 private:
  engine::Routine Pulse(bool repeat);
  void TintTo(const engine::Color& color);

  engine::Ref<engine::Image> _image;
  bool enabledBefore_ = false;
};

}  // namespace game
