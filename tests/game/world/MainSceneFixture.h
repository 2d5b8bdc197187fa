#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game::world_test {

// Levels of the first stage by what they ask for.
inline constexpr int kThreeKillLevel = 0;  // s1-l1
inline constexpr int kFiveKillLevel = 3;   // s1-l4

// The game's main scene at a chosen level of the first stage, started but with the run not yet
// begun: the player's car stands at the origin and nothing drives.
class MainSceneTest : public ::testing::Test {
 protected:
  void Load(int level = kThreeKillLevel) {
    engine::SaveStore& store = engine::CurrentSaveStore();
    store.SaveInt(Saves::STAGE_SAVEKEY, 0);
    store.SaveInt(Saves::LEVEL_SAVEKEY, level);
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(1));
    game.Frame();
  }

  static EnemyController& Controller() { return Singleton<EnemyController>::Instance(); }

  // The newest enemy car, fake or regular.
  static EnemyCar& NewestCar() {
    std::vector<EnemyCar*> cars = engine::FindObjectsOfType<EnemyCar>();
    if (cars.empty()) {
      ADD_FAILURE() << "no enemy car";
      std::abort();
    }
    return *cars.back();
  }
  static EnemyCar& SpawnFake(const engine::Vector3& at, bool fakeSide) {
    Controller().SpawnRandomEnemy(at, false, true, fakeSide);
    return NewestCar();
  }
  static EnemyCar& SpawnRegular(const engine::Vector3& at) {
    const std::size_t before = engine::FindObjectsOfType<EnemyCar>().size();
    Controller().SpawnRandomEnemy(at, true);
    EXPECT_EQ(engine::FindObjectsOfType<EnemyCar>().size(), before + 1) << "a car was refused";
    return NewestCar();
  }

  engine::testing::TestEngine game;
};

}  // namespace game::world_test
