/*
 * Sets off a roadside obstacle and passes its blast on to the cars around it. Start announces the
 * obstacle; RunObstacleAnimation marks it as used, tells the listeners, plays the collapse and, if
 * set up to, collects the colliders in a sphere for KillEnemysByObstacle. That method stops and
 * throws the cars, and leaves crew, kill count and removal to EnemyCar::RemoveEnemy. Both signals
 * are shared by all obstacles, so the argument tells which one is meant.
 */
#include "game/world/Obstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"

namespace game {

engine::Signal<Obstacle&>& Obstacle::Appeared() {
  // Built on the first call, so a listener may connect before any obstacle exists.
  static engine::Signal<Obstacle&> signal;
  return signal;
}

engine::Signal<const Obstacle&>& Obstacle::SetOff() {
  static engine::Signal<const Obstacle&> signal;
  return signal;
}

void Obstacle::Start() {
  if (triggered) return;  // set off before its first frame
  Appeared().Raise(*this);
}

void Obstacle::RunObstacleAnimation() {
  // Raised before the signal, so a listener that looks at `triggered` already finds it true.
  triggered = true;
  // Once set off it can never be set off again, whenever its road piece comes round again.
  SetOff().Raise(*this);
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>())
    collider->enabled(false);
  if (obstacleAnimation) obstacleAnimation->PlayFeedbacks();
  if (!needToCheckEnemysByOverlapping) return;
  const engine::Transform& centre = overlappingTransform ? *overlappingTransform : transform();
  KillEnemysByObstacle(
      engine::Physics::OverlapSphere(centre.position(), overlappingRadius, enemyMask));
}

void Obstacle::KillEnemysByObstacle(const std::vector<engine::Collider*>& enemys) {
  // Chosen the same way as the centre of the overlap sphere, so the cars are pushed away from the
  // middle of the area that caught them.
  const engine::Transform& centre = overlappingTransform ? *overlappingTransform : transform();
  for (engine::Collider* collider : enemys) {
    engine::GameObject& car = collider->gameObject();
    CarMovement* mover = car.GetComponent<CarMovement>();
    if (!mover) continue;
    mover->Animate(false);
    if (engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>()) {
      // Forces do not move a kinematic body, so it is released before the push.
      body->isKinematic(false);
      body->AddExplosionForce(kBlastForce, centre.position(), overlappingRadius,
                              kBlastUpwardsModifier, engine::ForceMode::Force);
    }
    // A car without an EnemyCar is stopped and thrown but not removed, so `enemyMask` matters for
    // which cars are caught.
    if (EnemyCar* enemy = car.GetComponent<EnemyCar>()) enemy->RemoveEnemy();
  }
}

void Obstacle::Reflect(engine::TypeBuilder<Obstacle>& type) {
  type.Field("obstacleAnimation", &Obstacle::obstacleAnimation)
      .Field("needToCheckEnemysByOverlapping", &Obstacle::needToCheckEnemysByOverlapping)
      .Field("overlappingRadius", &Obstacle::overlappingRadius)
      .Field("overlappingTransform", &Obstacle::overlappingTransform)
      .Field("enemyMask", &Obstacle::enemyMask)
      .Field("target", &Obstacle::target)
      .Method("RunObstacleAnimation", &Obstacle::RunObstacleAnimation)
      .Method("RunObstacleTest", &Obstacle::RunObstacleTest);
}

namespace {
const engine::ComponentRegistration<Obstacle> registration{"Obstacle"};
}

}  // namespace game
