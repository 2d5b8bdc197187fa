/*
 * Aims, steers and expires a shot. Initialize must run first: it finds the body and the target,
 * draws the aim error and sets the flag without which FixedUpdate does nothing. FixedUpdate then
 * sets the velocity each step, while the trigger handler deals with what the shot meets.
 */
#include "game/world/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/RunEvents.h"
#include "game/world/ShotTarget.h"

namespace game {

void Bullet::Initialize() {
  _bulletRb = gameObject().GetComponent<engine::Rigidbody>();
  ShotTarget* character = engine::FindObjectOfType<ShotTarget>();
  _playerTransform = character ? &character->transform() : nullptr;
  const float vertical = engine::Random::Range(_verticalOffset.x, _verticalOffset.y);
  const float horizontal = engine::Random::Range(_horizontalOffset.x, _horizontalOffset.y);
  // The error lies along world y and z; x gets none.
  _randomOffset = {0.0f, vertical, horizontal};
  if (_playerTransform) transform().LookAt(_playerTransform->position(), engine::Vectors::up);
  // With no character to aim at the shot stays where it is until it expires.
  _moveBullet = _playerTransform && _bulletRb;
  engine::Destroy(gameObject(), kLifeSeconds);
}

void Bullet::FixedUpdate() {
  if (!_moveBullet || !_bulletRb) return;
  // Once this time is up _direction is no longer refreshed, so the last one measured holds. With
  // steps of 0.02 s that is about 15 steps of steering.
  if (_time < kHomingSeconds && _playerTransform) {
    _direction = _playerTransform->position() - transform().position();
    _time += engine::Time::fixedDeltaTime();
  }
  const engine::Vector3 heading = _direction + _randomOffset;
  // Right on the aim point there is no heading: the shot stops there rather than turn NaN.
  const bool onTarget = glm::dot(heading, heading) == 0.0f;
  // Normalised so that distance does not affect speed: a target 3 or 30 units away is approached
  // equally fast.
  _bulletRb->velocity(onTarget ? engine::Vectors::zero : glm::normalize(heading) * _bulletSpeed);
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& hit = other.gameObject();
  if (hit.CompareTag("Player")) {
    ShotTarget* character = engine::FindObjectOfType<ShotTarget>();
    // The killed check keeps a second shot from killing the character again. The shot itself is
    // not destroyed here, unlike on a shield.
    if (character && !character->killed) character->KillPLayer();
  }
  if (hit.CompareTag("Shield")) {
    RunEvents::ShieldHit().Raise(transform().position());
    engine::Destroy(gameObject());
  }
}

void Bullet::Reflect(engine::TypeBuilder<Bullet>& type) {
  type.Field("_horizontalOffset", &Bullet::_horizontalOffset)
      .Field("_verticalOffset", &Bullet::_verticalOffset)
      .Field("_bulletSpeed", &Bullet::_bulletSpeed);
}

namespace {
const engine::ComponentRegistration<Bullet> registration{"Bullet"};
}

}  // namespace game
