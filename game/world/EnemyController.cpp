/*
 * Creates enemy cars on request and counts the kills towards the level's goal. SpawnRandomEnemy
 * checks the limits, builds a car from a random template and passes itself to the car, which
 * reports back through RemoveEnemyFromList when it is blown up. The level's total and the goal
 * check both read the configuration that ResetEnemyController loads, so they depend on Start
 * having run.
 */
#include "game/world/EnemyController.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunEvents.h"
#include "game/world/EnemyCar.h"

namespace game {

void EnemyController::Awake() {
  // The signal only raises the flag; Enemy::Shoot asks for it through LevelIsOver before each
  // shot.
  resultOpened_ = RunEvents::ResultOpened().Connect([this] { levelOver_ = true; });
}

void EnemyController::Start() {
  ResetEnemyController();
}

void EnemyController::ResetEnemyController() {
  _levelConfiguration = Singleton<LevelManager>::Instance().GetLastLevelConfiguration();
  spawnedEnemys.clear();
  generatedEnemysCount = 0;
}

bool EnemyController::NextCarGoesLeft() const {
  if (spawnedEnemys.empty()) return true;
  const EnemyCar* newest = spawnedEnemys.back().Get();
  // Left is positive z: a newest car at z = -2.5 sends the next one left, one at 3.1 sends it
  // right. A reference that has gone empty counts as no car.
  return !newest || newest->transform().position().z < 0.0f;
}

void EnemyController::SpawnRandomEnemy(const engine::Vector3& position, bool side, bool fakeEnemy,
                                       bool fakeside) {
  if (!fakeEnemy) {
    // A refused request is dropped, not queued; the caller has to ask again once there is room.
    if (static_cast<int>(spawnedEnemys.size()) >= maxEnemys) return;
    if (generatedEnemysCount >= _levelConfiguration.enemysCount) return;
  }
  if (_enemyCarList.empty()) {
    engine::Log::Error("ENEMY CONTROLLER ERROR -> SpawnRandomEnemy: no enemy-car templates");
    return;
  }
  const int index = engine::Random::Range(0, static_cast<int>(_enemyCarList.size()));
  engine::GameObject* created =
      engine::Instantiate(_enemyCarList[index], position, engine::Quaternions::identity);
  if (!created) return;
  EnemyCar* car = created->GetComponent<EnemyCar>();
  if (!car) {
    engine::Log::Error(
        "ENEMY CONTROLLER ERROR -> SpawnRandomEnemy: a template without an EnemyCar");
    // The object already exists by now, so it is removed rather than left standing with nobody
    // keeping track of it.
    engine::Destroy(*created);
    return;
  }
  // Asked before the new car joins the list; afterwards the car would be compared with itself.
  const bool toLeft = NextCarGoesLeft();
  if (fakeEnemy) {
    // The side a fake car goes to is its own; `side` only rides along.
    car->Initialize(toLeft, playerCarTransform.Get(), *this, true, fakeside, side);
    return;
  }
  car->Initialize(toLeft, playerCarTransform.Get(), *this);
  spawnedEnemys.emplace_back(car);
  ++generatedEnemysCount;
}

void EnemyController::RemoveEnemyFromList(EnemyCar& _enemy) {
  const auto found =
      std::find(spawnedEnemys.begin(), spawnedEnemys.end(), engine::Ref<EnemyCar>(_enemy));
  // A fake car was never listed, so finding nothing is normal and its kill still counts.
  if (found != spawnedEnemys.end()) spawnedEnemys.erase(found);
  ++killedenemysCount;
  // Listeners get a zero-based number, 0 for the first kill. The count has already gone up, so
  // AllEnemysIsKilled includes this kill when they ask.
  RunEvents::EnemyKilled().Raise(killedenemysCount - 1);
}

bool EnemyController::AllEnemysIsKilled() const {
  // Fake cars can carry the count past the goal, for example 6 kills with a goal of 5, so equality
  // would not do.
  return killedenemysCount >= _levelConfiguration.enemysCount;
}

void EnemyController::Reflect(engine::TypeBuilder<EnemyController>& type) {
  type.Field("_enemyCarList", &EnemyController::_enemyCarList)
      .Field("playerCarTransform", &EnemyController::playerCarTransform)
      .Field("maxEnemys", &EnemyController::maxEnemys);
}

namespace {
const engine::ComponentRegistration<EnemyController> registration{"EnemyController"};
}

}  // namespace game
