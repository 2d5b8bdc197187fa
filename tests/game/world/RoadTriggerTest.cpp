#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/OutlineEffect.h"
#include "game/presentation/OutlineAnimation.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/ui/ObstacleFinder.h"
#include "game/ui/UIIndicator.h"
#include "game/world/CarMovement.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkController.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"
#include "tests/game/world/MainSceneFixture.h"

namespace game {
namespace {

using engine::testing::Get;
using world_test::MainSceneTest;

// The main scene's own road and the player's car driving into its pieces: the first one it
// enters is plain; the fuel tanker's piece, laid behind the start, comes round to the front
// after the fifth.
class RoadTriggerTest : public MainSceneTest {
 protected:
  static ChunkController& Road() { return Get<ChunkController>("Road"); }
  static CarMovement& PlayerCar() { return Get<CarMovement>("PlayerCar"); }
  static engine::OutlineEffect& Outline() { return Get<engine::OutlineEffect>("ObstacleOutline"); }
  static OutlineAnimation& Pulse() { return Singleton<OutlineAnimation>::Instance(); }
  static DynamiteBox& Box() { return Get<DynamiteBox>("DynamiteBox"); }
  // Drives the player's car until it is `x` along the road.
  void DriveTo(float x) {
    PlayerCar().Animate(true);
    while (PlayerCar().transform().position().x < x) game.Frame();
  }
};

TEST_F(RoadTriggerTest, EnteringAPlainPieceLaysOneAndAsksForACarWithoutSlowMotion) {
  Load();
  Outline().enabled(false);
  ASSERT_EQ(Road().chunkList().size(), 7u);
  const float farEndSpawn = Road().chunkList().back()->enemySpawn->position().x;
  DriveTo(4.0f);
  EXPECT_EQ(Road().chunkList().size(), 8u);
  EXPECT_EQ(Controller().generatedEnemysCount, 1);
  EXPECT_EQ(Controller().spawnedEnemys.front()->transform().position().x, farEndSpawn)
      << "at the spawn point of the piece that was the far end";
  EXPECT_LT(farEndSpawn, 0.0f) << "behind the player's car";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(Outline().enabled()) << "a plain piece leaves the outline as it was";
  EXPECT_TRUE(Pulse().Animate());
}

TEST_F(RoadTriggerTest, EnteringAnObstaclePieceSlowsTimeAndShowsTheOutline) {
  Load();
  DriveTo(204.0f);
  ASSERT_TRUE(Road().chunkList().back()->chunkWithObstacle) << "the tanker's piece, at 300";
  DriveTo(290.0f);
  ASSERT_EQ(engine::Time::timeScale(), 1.0f);
  Outline().enabled(false);
  DriveTo(304.0f);
  EXPECT_EQ(Road().chunkList().size(), 10u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
  EXPECT_TRUE(Outline().enabled());
}

TEST_F(RoadTriggerTest, AnEnemyCarDrivingInLaysNothingButStartsThePulse) {
  Load();
  Pulse().Animate(false);
  SpawnFake({6.0f, 0.0f, 0.0f}, true);  // inside the first plain piece's trigger
  game.RunFor(0.1);
  EXPECT_EQ(Road().chunkList().size(), 7u);
  EXPECT_EQ(Controller().generatedEnemysCount, 0);
  EXPECT_TRUE(Pulse().Animate());
}

// The tanker behind the start is blown up; both obstacle pieces behind the start come round to
// the front again, the tanker's spent and the barrels' still armed. Only the barrels are shown.
TEST_F(RoadTriggerTest, OnlyAnObstacleThatCanStillBeSetOffGetsTheIndicator) {
  Load();
  Obstacle& tanker = Get<Obstacle>("FuelTanker");
  Obstacle& barrels = Get<Obstacle>("Barrels");
  Box().GenerateDynamite();
  Dynamite& stick = *Box()._tmpDynamite;
  stick.transform().SetParent(nullptr);
  stick.transform().position(tanker.transform().position() + engine::Vector3(0.0f, 1.0f, 0.0f));
  stick.Explode();
  ASSERT_TRUE(tanker.triggered);
  ASSERT_FALSE(barrels.triggered);

  const ObstacleFinder& finder = Get<ObstacleFinder>("ObstacleFinder");
  const UIIndicator& indicator = Get<UIIndicator>("Indicator");
  bool tankerShown = false, barrelsShown = false;
  PlayerCar().Animate(true);
  while (PlayerCar().transform().position().x < 450.0f) {
    game.Frame();
    const Obstacle* shown = indicator.needToUpdatePosition ? finder.minimumObstacle.Get() : nullptr;
    tankerShown |= shown == &tanker;
    barrelsShown |= shown == &barrels;
  }
  EXPECT_GT(tanker.transform().position().x, 250.0f) << "the tanker's piece came round";
  EXPECT_GT(barrels.transform().position().x, 250.0f) << "and so did the barrels'";
  EXPECT_FALSE(tankerShown) << "the spent tanker";
  EXPECT_TRUE(barrelsShown) << "the armed barrels";
}

}  // namespace
}  // namespace game
