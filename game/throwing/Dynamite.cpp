/*
 * Carries one stick from the hand to its explosion and then settles the level. Initialize comes
 * first, because it fetches the rigid body that both kinds of throw move. An ordinary throw gives
 * the body a velocity and leaves the rest to physics, while a throw at an obstacle is steered step
 * by step in FixedUpdate. A collision within the layer range leads to Explode, which strikes the
 * cars and obstacles in reach and then raises a win, a loss or neither.
 */
#include "game/throwing/Dynamite.h"

#include <vector>

#include "engine/camera/CameraZoom.h"
#include "engine/camera/LensTween.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RunEvents.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationController.h"
#include "game/throwing/DynamiteBox.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"

namespace game {
namespace {

// Used both to find the colliders and as the reach of the force, so a car that is caught is also
// within the push.
constexpr float kExplosionRadius = 3.0f;
constexpr float kExplosionUpwardsModifier = 7.0f;
constexpr float kZoomFieldOfView = 60.0f;
constexpr float kZoomSeconds = 0.5f;
constexpr float kZoomOutAfterSeconds = 3.0f;
// How far along the road a fake car may stand from the obstacle, either way.
constexpr float kFakeCarSpread = 10.0f;
constexpr float kSecondFakeCarDelay = 0.5f;

}  // namespace

void Dynamite::Initialize(DynamiteBox& box) {
  _dynamiteBox = &box;
  rb = gameObject().GetComponent<engine::Rigidbody>();
}

void Dynamite::Throw(const engine::Vector3& direction) {
  if (!rb) return;
  rb->isKinematic(false);
  // Sideways speed is a fixed tenth of the launch speed; only the aim's y and z count. At speed 10
  // an aim of y 0.5 and z 1 gives (1, 5, 10), and the lift below makes it (1, 7.5, 10).
  rb->AddForce(engine::Vector3(0.1f * speed, direction.y * speed, direction.z * speed),
               engine::ForceMode::VelocityChange);
  rb->AddForce(engine::Vector3(0.0f, 0.25f * speed, 0.0f), engine::ForceMode::VelocityChange);
}

void Dynamite::ThrowToObject(const engine::Vector3& obstaclePosition) {
  _throwToObstacle = true;
  if (rb) rb->isKinematic(false);
  _obstaclePosition = obstaclePosition;
  // The first car stands within 10 of the obstacle along x, on the opposite side of z = 0 and half
  // as far again: an obstacle at z 20 puts it at z -30.
  engine::Vector3 spawn(obstaclePosition.x + engine::Random::Range(-kFakeCarSpread, kFakeCarSpread),
                        0.0f, -1.5f * obstaclePosition.z);
  Singleton<EnemyController>::Instance().SpawnRandomEnemy(spawn, false, true, true);
  // This offset adds to the first one, so the second car can end up as far as 20 from the obstacle
  // along x.
  spawn.x += engine::Random::Range(-kFakeCarSpread, kFakeCarSpread);
  // The position is captured by value, so the second car does not depend on this stick still
  // existing.
  engine::Tweens::DelayedCall(kSecondFakeCarDelay, [spawn] {
    Singleton<EnemyController>::Instance().SpawnRandomEnemy(spawn, false, true, false);
  }).SetUpdate(true);
  // What is hidden here is shown again by Explode if it catches a car, or at the end of
  // ZoomToObstacle.
  RunEvents::InterfaceShown().Raise(false, 0.1f);
}

void Dynamite::FixedUpdate() {
  // Undoes the stick's tumbling each physics step, so the particles keep their upright direction.
  if (particlesTransform) particlesTransform->rotation(engine::Quaternions::identity);
  if (!_throwToObstacle || !rb) return;
  // The step is a distance for each physics step, not a speed in seconds: at the default of 1, a
  // target 12 away takes 12 steps. Changing the physics rate therefore changes how fast the stick
  // flies.
  _calculatedDynamitePosition =
      engine::MoveTowards(transform().position(), _obstaclePosition, _speedWhenShotInObstacle);
  rb->MovePosition(_calculatedDynamitePosition);
  if (engine::ApproximatelyEqual(_calculatedDynamitePosition, _obstaclePosition))
    _throwToObstacle = false;
}

void Dynamite::OnCollisionEnter(const engine::Collision& other) {
  // Set by Explode, so later contacts of an exploded stick neither explode it again nor schedule
  // another removal.
  if (determine) return;
  const int layer = other.gameObject->layer();
  // Both ends of the range count: 8 to 10 accepts layers 8, 9 and 10. A touch on another layer
  // causes no explosion but still starts the countdown to removal.
  if (layer >= static_cast<int>(detectionLayerRange.x) &&
      layer <= static_cast<int>(detectionLayerRange.y))
    Explode();
  engine::Destroy(gameObject(), timeToDestroy);
}

void Dynamite::Explode() {
  const engine::Vector3 centre = transform().position();
  const std::vector<engine::Collider*> caught =
      engine::Physics::OverlapSphere(centre, kExplosionRadius, enemyMask);
  determine = true;
  if (_boomFeedbacks) _boomFeedbacks->PlayFeedbacks();
  if (caught.size() > 1 && _comboEffects) _comboEffects->PlayFeedbacks();
  // Blowing up a car or an obstacle can destroy colliders caught later in the list.
  std::vector<engine::Ref<engine::Collider>> colliders(caught.begin(), caught.end());
  for (const engine::Ref<engine::Collider>& found : colliders) {
    engine::Collider* collider = found.Get();
    if (!collider) continue;
    engine::GameObject& object = collider->gameObject();
    if (EnemyCar* car = object.GetComponent<EnemyCar>()) {
      if (auto* body = object.GetComponent<engine::Rigidbody>()) {
        // A kinematic body ignores forces, so this has to come before the push.
        body->isKinematic(false);
        body->AddExplosionForce(explosionForce, centre, kExplosionRadius,
                                kExplosionUpwardsModifier);
      }
      car->RemoveEnemy();
      RunEvents::InterfaceShown().Raise(true, 0.5f);
    } else if (Obstacle* obstacle = object.GetComponent<Obstacle>()) {
      ZoomToObstacle();
      if (_obstacleEffects) _obstacleEffects->PlayFeedbacks();
      obstacle->RunObstacleAnimation();
    }
  }
  // Checked after the loop, when this blast's cars have been removed, and before the count of
  // sticks, so killing the last enemy with the last stick wins. With enemies and sticks both left,
  // the level goes on.
  if (Singleton<EnemyController>::Instance().AllEnemysIsKilled())
    RunEvents::LevelWon().Raise();
  else if (_dynamiteBox && _dynamiteBox->DynamiteIsDone())
    RunEvents::LevelLost().Raise();
  Singleton<VibrationController>::Instance().PlayVibrationByKey("light_impact");
  Singleton<AudioManager>::Instance().PlayAudioByKey("explosion_sound");
}

void Dynamite::ZoomToObstacle() {
  engine::CameraZoom* zoom = engine::FindObjectOfType<engine::CameraZoom>();
  if (!zoom || !zoom->virtualCamera()) return;
  zoom->enabled(false);
  engine::VirtualCamera& lens = *zoom->virtualCamera();
  // Read before the tween starts, since afterwards the lens no longer holds the value to return
  // to.
  const float restore = lens.fieldOfView();
  engine::TweenFieldOfView(lens, kZoomFieldOfView, kZoomSeconds);
  const engine::Ref<engine::CameraZoom> zoomRef(*zoom);
  // The delay runs from the start of the zoom in: the lens arrives at 0.5 seconds, starts back at
  // 3 and is there at 3.5, when the interface returns.
  engine::Tweens::DelayedCall(lens, kZoomOutAfterSeconds, [zoomRef, &lens, restore] {
    engine::TweenFieldOfView(lens, restore, kZoomSeconds).OnComplete([zoomRef] {
      if (engine::CameraZoom* done = zoomRef.Get()) done->enabled(false);
      RunEvents::InterfaceShown().Raise(true, 0.5f);
    });
  }).SetUpdate(true);
}

void Dynamite::Reflect(engine::TypeBuilder<Dynamite>& type) {
  type.Field("speed", &Dynamite::speed)
      .Field("explosionForce", &Dynamite::explosionForce)
      .Field("_boomFeedbacks", &Dynamite::_boomFeedbacks)
      .Field("_comboEffects", &Dynamite::_comboEffects)
      .Field("_obstacleEffects", &Dynamite::_obstacleEffects)
      .Field("detectionLayerRange", &Dynamite::detectionLayerRange)
      .Field("enemyMask", &Dynamite::enemyMask)
      .Field("particlesTransform", &Dynamite::particlesTransform)
      .Field("timeToDestroy", &Dynamite::timeToDestroy)
      .Field("_speedWhenShotInObstacle", &Dynamite::_speedWhenShotInObstacle);
}

namespace {
const engine::ComponentRegistration<Dynamite> registration{"Dynamite"};
}

}  // namespace game
