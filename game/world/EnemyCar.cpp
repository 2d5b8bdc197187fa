/*
 * Sets an enemy car up, swerves it into a lane, regulates its speed and takes it out. Initialize
 * has to come first: it supplies the player's transform and the CarMovement without which Update
 * returns at once, then starts the swerve, whose later steps run as delayed calls. Update steers
 * the chase only by writing a speed into CarMovement. RemoveEnemy raises `destroyed`, which ends
 * Update's work.
 */
#include "game/world/EnemyCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/world/CarMovement.h"
#include "game/world/Enemy.h"
#include "game/world/EnemyController.h"
#include "game/world/ShotTarget.h"

namespace game {
namespace {

constexpr float kSwerveSeconds = 0.4f;
constexpr float kFakeSwerveSeconds = 0.1f;
// Straightening begins at 0.2 s, halfway through a driving car's 0.4 s lane change, and ends at
// 0.5 s; the car starts driving at 0.35 s, still turning. A fake car has finished its 0.1 s move
// before it straightens.
constexpr float kStraightenDelay = 0.2f;
constexpr float kStraightenSeconds = 0.3f;
constexpr float kStartDrivingDelay = 0.35f;
constexpr float kSwerveYaw = 30.0f;
constexpr float kSecondsBeforeRemoval = 5.0f;

// Left is positive z, 0.3 to 6.2. For the right the bounds change places as well as sign, -6.2 to
// -0.3, so that the lower one still comes first.
float DrawLane(bool left) {
  return left ? engine::Random::Range(EnemyCar::kLaneNear, EnemyCar::kLaneFar)
              : engine::Random::Range(-EnemyCar::kLaneFar, -EnemyCar::kLaneNear);
}

}  // namespace

void EnemyCar::Initialize(bool toLeft, engine::Transform* playerTransform,
                          EnemyController& controller, bool _fakeEnemy, bool _fakeSide,
                          bool carInitialPlace) {
  _playerTransform = playerTransform;
  _carMovement = gameObject().GetComponent<CarMovement>();
  _controller = &controller;
  // Emptied first, so that a repeated Initialize does not list the crew twice.
  _enemyList.clear();
  for (Enemy* member : gameObject().GetComponentsInChildren<Enemy>())
    _enemyList.emplace_back(member);
  fakeEnemy = _fakeEnemy;

  ShotTarget* character = engine::FindObjectOfType<ShotTarget>();
  for (const engine::Ref<Enemy>& member : _enemyList) member->player = character;

  // For a fake car `_fakeSide` picks both the lane and the yaw. For a regular car `toLeft` picks
  // the lane, and the yaw is +30 unless `carInitialPlace` is true.
  const float laneZ = DrawLane(fakeEnemy ? _fakeSide : toLeft);
  const float yaw = fakeEnemy ? (_fakeSide ? kSwerveYaw : -kSwerveYaw)
                              : (carInitialPlace ? -kSwerveYaw : kSwerveYaw);
  // SwerveIn reads this rotation back to choose which way to straighten, so it must be set before
  // that call.
  transform().rotation(engine::Euler(0.0f, yaw, 0.0f));
  // With the default of 5, each car gets a distance of its own between 2 and 8.
  minimalDistance = engine::Random::Range(minimalDistance - 3.0f, minimalDistance + 3.0f);
  SwerveIn(laneZ, !fakeEnemy);
}

void EnemyCar::SwerveIn(float laneZ, bool drives) {
  engine::Transform& car = transform();
  const engine::Vector3 at = car.position();
  // A car turned to -30 reads back as 330 and straightens through 360, the short way.
  const float straightYaw = car.eulerAngles().y > kSwerveYaw ? 360.0f : 0.0f;
  engine::Tweens::Move(car, {at.x, at.y, laneZ}, drives ? kSwerveSeconds : kFakeSwerveSeconds);
  // Real time: a slow-motion moment must not hold a car back from the chase.
  engine::Tweens::DelayedCall(*this, kStraightenDelay, [this, straightYaw] {
    engine::Tweens::Rotate(transform(), {0.0f, straightYaw, 0.0f}, kStraightenSeconds);
  }).SetUpdate(true);
  if (!drives) return;
  engine::Tweens::DelayedCall(*this, kStartDrivingDelay, [this] {
    if (_carMovement) _carMovement->Animate(true);
  }).SetUpdate(true);
}

void EnemyCar::Update() {
  if (destroyed || !_playerTransform || !_carMovement) return;
  // Coming too close clears `changeSpeed`, and this timer has to run out before the fast band
  // opens again. It keeps cycling while the car stays close, so the wait after falling back is
  // whatever remains of the 3 seconds.
  if (!changeSpeed && currentTimeToChangeSpeed < timerToChangeSpeed) {
    currentTimeToChangeSpeed += engine::Time::deltaTime();
  } else {
    changeSpeed = true;
    currentTimeToChangeSpeed = 0.0f;
  }
  const float distance = glm::distance(transform().position(), _playerTransform->position());
  // Take a distance of 5: at 4.9 the speed drops to 25-30, and at 5.1 the car keeps its last slow
  // speed until `changeSpeed` returns, then gets 40-45. Within a band the speed is drawn anew each
  // frame.
  if (distance > minimalDistance && changeSpeed) {
    _carMovement->_movementSpeed = engine::Random::Range(40.0f, 45.0f);
  } else if (distance < minimalDistance) {
    changeSpeed = false;
    _carMovement->_movementSpeed = engine::Random::Range(25.0f, 30.0f);
  }
}

void EnemyCar::RemoveEnemy() {
  // A blast handles colliders one by one and may reach the same car more than once; this keeps the
  // kill from being counted again.
  if (destroyed) return;
  destroyed = true;
  for (const engine::Ref<Enemy>& member : _enemyList) {
    if (member) member->KillEnemy();
  }
  // Reported now rather than when the object goes 5 seconds later, so a regular car's place under
  // `maxEnemys` is free at once.
  if (_controller) _controller->RemoveEnemyFromList(*this);
  if (_carMovement) _carMovement->Animate(false);
  if (carFeedback_BOOM) carFeedback_BOOM->PlayFeedbacks();
  engine::Destroy(gameObject(), kSecondsBeforeRemoval);
}

void EnemyCar::Reflect(engine::TypeBuilder<EnemyCar>& type) {
  type.Field("carFeedback_BOOM", &EnemyCar::carFeedback_BOOM)
      .Field("minimalDistance", &EnemyCar::minimalDistance)
      .Method("RemoveEnemy", &EnemyCar::RemoveEnemy);
}

namespace {
const engine::ComponentRegistration<EnemyCar> registration{"EnemyCar"};
}

}  // namespace game
