#pragma once

#include "engine/core/Ref.h"
#include "game/world/ShotTarget.h"

namespace engine {
class Animator;
class FeedbackPlayer;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DynamiteBox;
class RagDollController;

// The player's character: climbs into the car when a run starts, winds up and throws on the
// player's press and release, and dies to a bullet only while it stands up to throw.
class PlayerAnimatorController : public ShotTarget {
 public:
  void Start() override;
  void Update() override;

  void MovePlayerInCar(float _enterCarDuration);
  void PreThrow();
  void StopAnimation();
  void ContinueAnimation();
  void Throw();
  void KillPLayer() override;
  // Development hooks, which run only with the player program's development option.
  void KillTest();
  void WinTest();

  // Whether a bullet would do nothing now: seated in the car, not standing up to throw.
  bool playerIsSitting() const { return _playerIsSitting; }

  static void Reflect(engine::TypeBuilder<PlayerAnimatorController>& type);

 private:
  static constexpr const char* TRIGGER_TO_CAR_ENTER = "RunGame";
  static constexpr const char* BOOL_TO_TROW = "Trow";
  // The animation event at the end of the throw clip, which calls Throw.
  static constexpr const char* END_OF_THROW_EVENT = "Throw";

  // Whether the clip playing now is a throw whose end is still to come.
  bool ThrowStillToEnd() const;

  engine::Ref<engine::Transform> _placeInCar;
  engine::Ref<engine::FeedbackPlayer> _deathFeedback;
  engine::Ref<DynamiteBox> _dynamiteBox;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<RagDollController> _ragDollController;
  bool _playerIsSitting = true;
  bool _developmentShortcuts = false;  // whether the key G kills the character
};

}  // namespace game
