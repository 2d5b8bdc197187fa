/*
 * Repeats an out-and-back stroke made of two chained tweens on one coordinate of the hand. Update
 * begins a stroke when none is running: Recalculate puts the hand on the target and works out both
 * ends, then MoveAlongAxis runs the outward leg and, from its completion, the return.
 * animationStarted stays set until the return completes, which keeps strokes from overlapping.
 */
#include "game/presentation/TutorialFingerAnimation.h"

#include <utility>

#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "game/presentation/SimpleMath.h"

namespace game {

void TutorialFingerAnimation::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  if (fingerTarget) Recalculate();
}

void TutorialFingerAnimation::Update() {
  // Without a target there is nowhere to start a stroke; the hand stays where it is.
  if (!animate || animationStarted || !fingerTarget) return;
  animationStarted = true;
  Recalculate();
  // The callbacks may outlive this component when only it is destroyed: the tweens belong to
  // the hand's transform.
  const engine::Ref<TutorialFingerAnimation> self(this);
  MoveAlongAxis(endValue).OnComplete([self] {
    if (!self) return;
    // The return goes to where the target was when the stroke began; if the target has moved
    // since, the next Recalculate puts the hand on it at once.
    self->MoveAlongAxis(self->beginValue).OnComplete([self] {
      if (self) self->animationStarted = false;
    });
  });
}

// Callers test fingerTarget first, as it is used here unchecked. With the target at x = 3,
// direction X and distance 2, the stroke runs from 3 to 5. A direction that is no axis leaves both
// ends alone but still moves the hand to the target.
void TutorialFingerAnimation::Recalculate() {
  const engine::Vector3 target = fingerTarget->position();
  if (const int axis = Utils::AxisIndex(direction); axis >= 0) {
    beginValue = target[axis];
    endValue = target[axis] + distance;
  }
  transform().position(target);
}

engine::Tween TutorialFingerAnimation::MoveAlongAxis(float to) {
  switch (Utils::AxisIndex(direction)) {
    case 0:
      return engine::Tweens::MoveX(transform(), to, duration);
    case 1:
      return engine::Tweens::MoveY(transform(), to, duration);
    case 2:
      return engine::Tweens::MoveZ(transform(), to, duration);
    default:
      return {};
  }
}

void TutorialFingerAnimation::Reflect(engine::TypeBuilder<TutorialFingerAnimation>& type) {
  type.Field("animate", &TutorialFingerAnimation::animate)
      .Field("fingerTarget", &TutorialFingerAnimation::fingerTarget)
      .Field("distance", &TutorialFingerAnimation::distance)
      .Field("duration", &TutorialFingerAnimation::duration)
      .Field("direction", &TutorialFingerAnimation::direction);
}

namespace {

const engine::EnumRegistration<TutorialFingerAnimation::Direction> directionRegistration{
    "TutorialFingerAnimation.Direction",
    {{"X", TutorialFingerAnimation::Direction::X},
     {"Y", TutorialFingerAnimation::Direction::Y},
     {"Z", TutorialFingerAnimation::Direction::Z}}};
const engine::ComponentRegistration<TutorialFingerAnimation> registration{
    "TutorialFingerAnimation"};

}  // namespace
}  // namespace game
