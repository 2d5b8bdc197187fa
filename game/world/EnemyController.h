#pragma once

#include <vector>
#include "engine/content/TemplateOf.h"

#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/flow/LevelConfiguration.h"
#include "game/flow/Singleton.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

class EnemyCar;

// Decides when an enemy car may join the chase, creates it, keeps the regular cars that are
// alive and counts the kills towards the level's goal. Regular cars are held to `maxEnemys`
// alive at once and the level's `enemysCount` in all; the fake cars staged beside an obstacle
// bypass both limits but their kills count.
class EnemyController : public Singleton<EnemyController> {
 public:
  engine::Ref<engine::Transform> playerCarTransform;
  int maxEnemys = 3;
  std::vector<engine::Ref<EnemyCar>> spawnedEnemys;  // oldest first
  int generatedEnemysCount = 0;                      // regular cars created in this attempt
  int killedenemysCount = 0;                         // kills in this attempt, fake cars included

  void Awake() override;
  void Start() override;

  void SpawnRandomEnemy(const engine::Vector3& position, bool side, bool fakeEnemy = false,
                        bool fakeside = false);
  void ResetEnemyController();
  void RemoveEnemyFromList(EnemyCar& _enemy);
  bool AllEnemysIsKilled() const;
  // A result screen has opened in this attempt: the gunmen hold their fire.
  bool LevelIsOver() const { return levelOver_; }

  static void Reflect(engine::TypeBuilder<EnemyController>& type);

 private:
  // The side for a new regular car: opposite the newest living one, left for the first.
  bool NextCarGoesLeft() const;

  std::vector<engine::TemplateOf<EnemyCar>> _enemyCarList;
  LevelConfiguration _levelConfiguration;
  bool levelOver_ = false;
  engine::SignalConnection resultOpened_;
};

}  // namespace game
