#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The tutorial hand: strokes from `fingerTarget` along one world axis and back, over and over,
// to show the player the drag. Each stroke starts again from where the target is then.
class TutorialFingerAnimation : public engine::Behaviour {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  // Clearing it lets the stroke under way finish and starts no other.
  bool animate = true;

  // The first enable puts the hand on its target.
  void OnEnable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<TutorialFingerAnimation>& type);

 private:
  // Takes the stroke's ends from the target and puts the hand on it.
  void Recalculate();
  // Moves the hand's coordinate on the stroke axis; an empty tween for an axis that is none.
  engine::Tween MoveAlongAxis(float to);

  engine::Ref<engine::Transform> fingerTarget;
  float distance = 0.0f;  // signed, world units
  float duration = 0.0f;  // seconds out, and as many back
  Direction direction = Direction::X;
  bool animationStarted = false;
  float beginValue = 0.0f;
  float endValue = 0.0f;
  bool enabledBefore_ = false;
};

}  // namespace game
