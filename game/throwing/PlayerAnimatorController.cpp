/*
 * Runs the character's throw and death, with _playerIsSitting deciding whether a hit counts.
 * PreThrow starts the wind-up and exposes the character, StopAnimation holds the pose, and
 * ContinueAnimation lets it run on. The clip's end event then calls Throw, which seats the
 * character again. The stick itself is let go by the box, not here; this class touches it only to
 * destroy it when the character dies.
 */
#include "game/throwing/PlayerAnimatorController.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunEvents.h"
#include "game/services/VibrationController.h"
#include "game/throwing/DevelopmentShortcuts.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/world/RagDollController.h"

namespace game {

void PlayerAnimatorController::Start() {
  _animator = gameObject().GetComponent<engine::Animator>();
  _ragDollController = gameObject().GetComponent<RagDollController>();
  // Read once, so the key keeps the answer from the start, while the two test hooks ask afresh on
  // each call.
  _developmentShortcuts = DevelopmentShortcutsOn();
}

void PlayerAnimatorController::Update() {
  // Development shortcut: G kills the character at once.
  if (_developmentShortcuts && engine::Input::GetKeyDown(engine::KeyCode::G)) {
    // KillPLayer ignores a seated character, so the flag has to be cleared first.
    _playerIsSitting = false;
    KillPLayer();
  }
}

void PlayerAnimatorController::MovePlayerInCar(float _enterCarDuration) {
  transform().rotation(engine::Euler(0.0f, -30.0f, 0.0f));
  if (_animator) _animator->SetTrigger(TRIGGER_TO_CAR_ENTER);
  if (!_placeInCar) return;
  // The character rides under the car's rig, so the seat's world position is turned into the
  // rig's space; without a parent the two are the same.
  const engine::Vector3 seat = _placeInCar->position();
  const engine::Transform* parent = transform().parent();
  // The target is fixed in the rig's space, so the character still reaches the seat when the rig
  // moves during the climb, as long as the seat keeps its place in the rig.
  engine::Tweens::LocalMove(transform(), parent ? parent->InverseTransformPoint(seat) : seat,
                            _enterCarDuration)
      .SetUpdate(true);
}

void PlayerAnimatorController::PreThrow() {
  if (_animator) _animator->SetBool(BOOL_TO_TROW, true);
  _playerIsSitting = false;
}

void PlayerAnimatorController::StopAnimation() {
  // Holds the pose only while the throw is still wanted. If the release has already cleared the
  // flag, the clip runs through without a stop.
  if (_animator && _animator->GetBool(BOOL_TO_TROW)) _animator->speed(0.0f);
}

void PlayerAnimatorController::ContinueAnimation() {
  if (_animator) {
    _animator->SetBool(BOOL_TO_TROW, false);
    // Undoes the freeze of StopAnimation; at speed 0 the clip would never reach its end event, and
    // the character would stay exposed.
    _animator->speed(1.0f);
  }
  // Only a throw that has begun sits the character down again, at its end. A release that came
  // before one could begin, while the character was still climbing into the car, leaves it
  // sitting where it is.
  if (!ThrowStillToEnd()) _playerIsSitting = true;
}

// Looks in the current state's clip for an end event later than the present time: with the event
// at 0.9, a state time of 0.4 gives true and 1.0 gives false. Without an animator, a controller or
// a known state the answer is false, so ContinueAnimation seats the character.
bool PlayerAnimatorController::ThrowStillToEnd() const {
  const engine::AnimatorController* controller = _animator ? _animator->controller() : nullptr;
  if (!controller) return false;
  const int state = controller->StateIndex(_animator->currentState());
  // Has to be ruled out before the value is used as an index into the states.
  if (state == engine::AnimatorController::kNone) return false;
  const std::vector<engine::AnimationEvent>& events = controller->states[state].clip.events;
  return std::any_of(events.begin(), events.end(), [this](const engine::AnimationEvent& event) {
    return event.function == END_OF_THROW_EVENT && event.time > _animator->stateTime();
  });
}

void PlayerAnimatorController::Throw() {
  if (_animator) _animator->SetBool(BOOL_TO_TROW, false);
  _playerIsSitting = true;
}

void PlayerAnimatorController::KillPLayer() {
  // This is the whole protection of the car: a seated character takes no harm from any caller.
  if (_playerIsSitting) return;
  killed = true;
  // The stick in the hand, or the last one thrown while it is still out there.
  if (_dynamiteBox && _dynamiteBox->_tmpDynamite)
    engine::Destroy(_dynamiteBox->_tmpDynamite->gameObject());
  if (_deathFeedback) _deathFeedback->PlayFeedbacks();
  if (_ragDollController) _ragDollController->ChangeRagDollState(true);
  // The loss follows one second after the hit, when the ragdoll and the death feedback are already
  // under way.
  engine::Tweens::DelayedCall(*this, 1.0f, [] { RunEvents::LevelLost().Raise(); }).SetUpdate(true);
  Singleton<VibrationController>::Instance().PlayVibrationByKey("soft_impact");
}

void PlayerAnimatorController::KillTest() {
  if (!DevelopmentHookAllowed("KillTest")) return;
  _playerIsSitting = false;
  KillPLayer();
}

void PlayerAnimatorController::WinTest() {
  if (!DevelopmentHookAllowed("WinTest")) return;
  // Raises the win directly, without looking at the enemies left.
  RunEvents::LevelWon().Raise();
}

void PlayerAnimatorController::Reflect(engine::TypeBuilder<PlayerAnimatorController>& type) {
  // The throw's end is registered through the same constant that ThrowStillToEnd searches for, so
  // the two cannot drift apart. The clip's event must carry that name as well.
  type.Field("_placeInCar", &PlayerAnimatorController::_placeInCar)
      .Field("_deathFeedback", &PlayerAnimatorController::_deathFeedback)
      .Field("_dynamiteBox", &PlayerAnimatorController::_dynamiteBox)
      .Field("killed", &PlayerAnimatorController::killed)
      .Method("MovePlayerInCar", &PlayerAnimatorController::MovePlayerInCar)
      .Method("PreThrow", &PlayerAnimatorController::PreThrow)
      .Method("StopAnimation", &PlayerAnimatorController::StopAnimation)
      .Method("ContinueAnimation", &PlayerAnimatorController::ContinueAnimation)
      .Method(END_OF_THROW_EVENT, &PlayerAnimatorController::Throw)
      .Method("KillPLayer", &PlayerAnimatorController::KillPLayer)
      .Method("KillTest", &PlayerAnimatorController::KillTest)
      .Method("WinTest", &PlayerAnimatorController::WinTest);
}

namespace {
const engine::ComponentRegistration<PlayerAnimatorController> registration{
    "PlayerAnimatorController"};
}

}  // namespace game
