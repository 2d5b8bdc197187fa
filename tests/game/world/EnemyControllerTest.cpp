/*
 * Tests how the enemy controller admits cars, picks their side and counts kills. Requests pass two
 * limits, the cars alive at once and the cars generated over the level, while fake cars are
 * spawned past both. Kills free slots in the living list but never lower the generated count, so
 * the tests track the two numbers side by side.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "tests/game/world/MainSceneFixture.h"

namespace game {
namespace {

using world_test::MainSceneTest;

class EnemyControllerTest : public MainSceneTest {
 protected:
  // One request from the road, far behind the standing player's car.
  void Request() {
    // Successive requests are 20 units apart, at x = -400, -420 and so on. The number goes up even
    // when the controller drops the request.
    Controller().SpawnRandomEnemy({-400.0f - 20.0f * requests_++, 0.0f, 0.0f}, true);
  }
  static int Living() { return static_cast<int>(Controller().spawnedEnemys.size()); }
  // New cars join at the back of the list and a kill takes the car out, so the front is the oldest
  // one living. The list must not be empty.
  static void KillOldest() { Controller().spawnedEnemys.front()->RemoveEnemy(); }

 private:
  int requests_ = 0;
};

TEST_F(EnemyControllerTest, RegularCarsAreHeldToTheScenesLimitAliveAndToTheLevelsCountInAll) {
  Load(world_test::kFiveKillLevel);
  const int most = Controller().maxEnemys;
  // Read from the scene, so the expectations below are written in terms of it; the bounds keep
  // room for the level's five cars to exceed it.
  ASSERT_GE(most, 2);
  ASSERT_LE(most, 3) << "the level's five must outlast the limit";
  for (int i = 0; i < most; ++i) Request();
  EXPECT_EQ(Living(), most);
  Request();
  Request();
  EXPECT_EQ(Living(), most) << "requests with the list full are dropped";
  EXPECT_EQ(Controller().generatedEnemysCount, most);

  KillOldest();
  EXPECT_EQ(Living(), most - 1) << "a kill frees a slot";
  Request();
  Request();
  EXPECT_EQ(Living(), most);
  EXPECT_EQ(Controller().generatedEnemysCount, most + 1)
      << "the dropped requests were not replayed";

  // Clears the living list, then asks for more cars than the level has left. With a limit of 3,
  // four have been generated, so one more appears and the other nine requests are dropped.
  for (int i = 0; i < most; ++i) KillOldest();
  for (int i = 0; i < 10; ++i) Request();
  EXPECT_EQ(Controller().generatedEnemysCount, 5);
  EXPECT_EQ(Living(), 5 - (most + 1));
  EXPECT_EQ(Controller().killedenemysCount, most + 1);
  // Killed cars are still in the scene because no time has passed since their blasts, so living
  // and blown-up ones together make five.
  EXPECT_EQ(static_cast<int>(engine::FindObjectsOfType<EnemyCar>().size()), 5);
}

struct SideCase {
  const char* name;
  float newestZ;  // where the newest living car is when the next one is asked for
  bool nextGoesLeft;
};

void PrintTo(const SideCase& c, std::ostream* out) {
  *out << c.name;
}

class EnemyControllerSideTest : public EnemyControllerTest,
                                public ::testing::WithParamInterface<SideCase> {};

TEST_P(EnemyControllerSideTest, ANewCarGoesOppositeTheNewestLivingOne) {
  Load();
  EnemyCar& first = SpawnRegular({-300.0f, 0.0f, GetParam().newestZ});
  // Asked for before a frame has run, so the first car is still at its spawn position when the
  // side is chosen. A z below zero sends the new car left; zero itself counts as left and sends it
  // right.
  EnemyCar& second = SpawnRegular({-330.0f, 0.0f, 0.0f});
  game.RunFor(0.5);  // both have swerved into their lanes
  EXPECT_GT(first.transform().position().z, 0.0f) << "the first car of an attempt goes left";
  EXPECT_EQ(second.transform().position().z > 0.0f, GetParam().nextGoesLeft);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyControllerSideTest,
                         ::testing::Values(SideCase{"NewestOnTheRight", -3.0f, true},
                                           SideCase{"NewestOnTheLeft", 3.0f, false},
                                           SideCase{"NewestOnTheCentreLine", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyControllerTest, FakeCarsBypassTheLimitsButTheirKillsCount) {
  Load(world_test::kThreeKillLevel);
  const int most = Controller().maxEnemys;
  for (int i = 0; i < most; ++i) Request();
  ASSERT_EQ(Living(), most);
  // Spawned while the living list is full, where a regular request would be dropped.
  EnemyCar& fake = SpawnFake({40.0f, 0.0f, -30.0f}, true);
  EnemyCar& other = SpawnFake({50.0f, 0.0f, -30.0f}, false);
  EXPECT_TRUE(fake.fakeEnemy);
  EXPECT_EQ(Living(), most) << "fake cars never join the list";
  EXPECT_EQ(Controller().generatedEnemysCount, most);

  fake.RemoveEnemy();
  EXPECT_EQ(Controller().killedenemysCount, 1);
  EXPECT_EQ(Living(), most) << "a fake kill frees no slot";
  // One kill out of the three the level needs.
  EXPECT_FALSE(Controller().AllEnemysIsKilled());

  // One blast over a fake and a regular car: two kills, and the level's three are reached.
  other.RemoveEnemy();
  KillOldest();
  EXPECT_EQ(Controller().killedenemysCount, 3);
  EXPECT_TRUE(Controller().AllEnemysIsKilled());
  // Two of the three kills were fake cars, yet the count of generated cars is still just the
  // regular ones.
  EXPECT_EQ(Controller().generatedEnemysCount, most);
}

}  // namespace
}  // namespace game
