/*
 * Takes a crew member from his first shot to his removal. Start gives a gunman a repeating timer,
 * but each tick only sets the animator's trigger; the bullet leaves later, when Shoot is called.
 * KillEnemy ends the timer, hands the body to the rag doll and schedules the removal.
 */
#include "game/world/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationController.h"
#include "game/world/Bullet.h"
#include "game/world/EnemyController.h"
#include "game/world/RagDollController.h"
#include "game/world/ShotTarget.h"

namespace game {
namespace {

// Starting and cancelling the timer both go by this string, which is also the name Reflect
// registers for the method, so keep them the same.
constexpr const char* kShootingTimer = "RunShootingAnimation";
constexpr float kSecondsBeforeRemoval = 5.0f;

}  // namespace

void Enemy::Start() {
  _animator = gameObject().GetComponent<engine::Animator>();
  _ragDollController = gameObject().GetComponent<RagDollController>();
  // A car blown up in the frame it arrived loses its crew before they start: no shooting.
  if (isDriver || killed_) return;
  // Two separate draws: with the default range of 3 to 7, a gunman may first fire after 4 seconds
  // and then every 6. The period is drawn once and stays his.
  const float firstDelay = engine::Random::Range(timerRange.x, timerRange.y);
  const float period = engine::Random::Range(timerRange.x, timerRange.y);
  InvokeRepeating(kShootingTimer, firstDelay, period);
}

void Enemy::RunShootingAnimation() {
  if (_animator) _animator->SetTrigger(SHOOT_TRIGGER);
}

void Enemy::Shoot() {
  // Nobody to shoot at: a scene without the player's character.
  if (!player || player->killed) return;
  if (Singleton<EnemyController>::Instance().LevelIsOver()) return;
  const engine::Vector3 muzzle = _bulletPlace ? _bulletPlace->position() : transform().position();
  // If no bullet can be created, the flash, sound and vibration below still play.
  if (engine::GameObject* shot =
          engine::Instantiate(_bullet, muzzle, engine::Quaternions::identity)) {
    if (Bullet* bullet = shot->GetComponent<Bullet>()) bullet->Initialize();
  }
  if (_bulletParticles) _bulletParticles->Play();
  Singleton<AudioManager>::Instance().PlayAudioByKey("shoot_sound");
  Singleton<VibrationController>::Instance().PlayVibrationByKey("light_impact");
}

void Enemy::KillEnemy() {
  // Cancelling the timer is not enough when Start has yet to run; the flag keeps Start from
  // setting one up afterwards.
  killed_ = true;
  CancelInvoke(kShootingTimer);
  if (_ragDollController) _ragDollController->ChangeRagDollState(true);
  engine::Destroy(gameObject(), kSecondsBeforeRemoval);
}

void Enemy::Reflect(engine::TypeBuilder<Enemy>& type) {
  type.Field("timerRange", &Enemy::timerRange)
      .Field("isDriver", &Enemy::isDriver)
      .Field("_bullet", &Enemy::_bullet)
      .Field("_bulletPlace", &Enemy::_bulletPlace)
      .Field("_bulletParticles", &Enemy::_bulletParticles)
      .Method("RunShootingAnimation", &Enemy::RunShootingAnimation)
      .Method("Shoot", &Enemy::Shoot)
      .Method("KillEnemy", &Enemy::KillEnemy);
}

namespace {
const engine::ComponentRegistration<Enemy> registration{"Enemy"};
}

}  // namespace game
