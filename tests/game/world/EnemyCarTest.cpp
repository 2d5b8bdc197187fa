/*
 * Follows enemy cars in the main scene from their swerve into a lane, through the chase, to their
 * removal. Each test loads the scene before it spawns or creates a car, then steps time and reads
 * the car's position, its mover's speed or the controller's counts. The player's car stands still,
 * so distances change through the enemy cars alone. Swerve and start-up are timed in real seconds,
 * the slow band in game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/world/CarMovement.h"
#include "game/world/Enemy.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "tests/game/world/MainSceneFixture.h"

namespace game {
namespace {

using engine::Vector3;
using world_test::MainSceneTest;

// Reported from 0 to 360, so a car turned 30 degrees the other way reads 330.
float Yaw(const EnemyCar& car) {
  return car.transform().eulerAngles().y;
}

// Yaw 0 and yaw 360 are the same straight-ahead attitude.
float DegreesOffStraight(const EnemyCar& car) {
  // The shorter way round to straight: a yaw of 330 gives 30, and 359.999 gives about 0.001 where
  // a plain comparison with zero would fail.
  const float yaw = Yaw(car);
  return std::min(yaw, 360.0f - yaw);
}

CarMovement& MoverOf(const EnemyCar& car) {
  return *car.gameObject().GetComponent<CarMovement>();
}

struct SwerveCase {
  const char* name;
  bool fake;
  bool side;  // left for a regular car, the fake side for a fake one
  float startYaw;
};

void PrintTo(const SwerveCase& c, std::ostream* out) {
  *out << c.name;
}

// The scene fixture is already a test class, so the parameter comes from the bare interface;
// TestWithParam would bring in a second test base.
class EnemyCarSwerveTest : public MainSceneTest,
                           public ::testing::WithParamInterface<SwerveCase> {};

TEST_P(EnemyCarSwerveTest, TakesALaneOnItsSideAndStraightens) {
  const SwerveCase& c = GetParam();
  Load();
  const Vector3 spawn{-200.0f, 0.0f, 0.0f};
  // The controller sends a regular car opposite the newest living one, so a car at z = 3, on the
  // left, has to be there first.
  if (!c.fake && !c.side) SpawnRegular({-260.0f, 0.0f, 3.0f});  // the next one goes right
  EnemyCar& car = c.fake ? SpawnFake(spawn, c.side) : SpawnRegular(spawn);
  EXPECT_NEAR(Yaw(car), c.startYaw, 1e-3f);
  // The lane is reached when the 0.4 s swerve ends. A regular car is driving by then, still
  // turned a few degrees, so it may carry on sideways by a few hundredths in the next frame.
  game.RunFor(0.4);
  game.Frame();
  const float z = car.transform().position().z;
  constexpr float kOneFrameOfDrift = 0.05f;
  // Left lanes lie at positive z, from 0.3 to 6.2, and the right ones mirror them.
  if (c.side) {
    EXPECT_GE(z, 0.3f - kOneFrameOfDrift);
    EXPECT_LE(z, 6.2f + kOneFrameOfDrift);
  } else {
    EXPECT_GE(z, -6.2f - kOneFrameOfDrift);
    EXPECT_LE(z, -0.3f + kOneFrameOfDrift);
  }
  game.RunFor(0.2);
  EXPECT_NEAR(DegreesOffStraight(car), 0.0f, 1e-3f);
  // Measured once the car is straight, so the distance below leaves out the swerve.
  const float x = car.transform().position().x;
  game.RunFor(1.0);
  if (c.fake) {
    EXPECT_FLOAT_EQ(car.transform().position().x, spawn.x) << "a fake car never drives";
    EXPECT_FALSE(MoverOf(car).Animate());
  } else {
    EXPECT_GT(car.transform().position().x, x + 20.0f) << "a regular car gives chase";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyCarSwerveTest,
                         ::testing::Values(SwerveCase{"RegularLeft", false, true, 30.0f},
                                           SwerveCase{"RegularRight", false, false, 30.0f},
                                           SwerveCase{"FakeLeft", true, true, 30.0f},
                                           SwerveCase{"FakeRightThrough360", true, false, 330.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneTest, AFollowingDistanceIsRedrawnWithinThreeOfTheDefaultFive) {
  Load();
  // Both start outside the possible range, so the first draw replaces them.
  float lowest = 100.0f;
  float highest = 0.0f;
  // The default of 5, give or take 3, must stay within 2 to 8. Thirty draws make a spread of 2 or
  // less very unlikely unless the value is fixed.
  for (int i = 0; i < 30; ++i) {
    engine::GameObject& object = engine::GameObject::Create("BareCar");
    object.AddComponent<CarMovement>();
    EnemyCar& car = object.AddComponent<EnemyCar>();
    car.Initialize(true, Controller().playerCarTransform.Get(), Controller());
    lowest = std::min(lowest, car.minimalDistance);
    highest = std::max(highest, car.minimalDistance);
  }
  EXPECT_GE(lowest, 2.0f);
  EXPECT_LE(highest, 8.0f);
  EXPECT_GT(highest - lowest, 2.0f) << "drawn, not fixed";
}

// A car that closes in stays in the slow band for 3 s of game time, even once it has passed
// the standing player's car and is far beyond its following distance; then it speeds up.
TEST_F(MainSceneTest, ACarThatClosesInHoldsTheSlowBandForThreeSeconds) {
  Load();
  EnemyCar& car = SpawnRegular({-60.0f, 0.0f, 0.0f});
  car.minimalDistance = 10.0f;  // beyond any lane's offset from the centre line
  const engine::Transform& player = Controller().playerCarTransform->transform();
  // Computed afresh at each call, since the car moves between calls.
  auto distance = [&] { return glm::distance(car.transform().position(), player.position()); };
  game.RunFor(0.5);
  EXPECT_GE(MoverOf(car)._movementSpeed, 40.0f);
  EXPECT_LE(MoverOf(car)._movementSpeed, 45.0f);
  // The count ends the wait after 600 frames if the car never closes in; the assertion after the
  // loop then fails.
  int frames = 0;
  while (distance() >= car.minimalDistance && frames++ < 600) game.Frame();
  ASSERT_LT(distance(), car.minimalDistance);
  // Game time, to match the clock of the slow band.
  const float closedAt = engine::Time::time();
  // Proves that the hold matters. Even at 25 a car covers over 70 units in 2.95 seconds, enough to
  // cross the 10-unit circle and leave it, so by the end distance alone would no longer keep it
  // slow.
  bool fellBack = false;
  // Stops just short of 3 seconds so that the switch cannot fall inside the loop; the 0.2 seconds
  // that follow carry it safely past.
  while (engine::Time::time() - closedAt < 2.95f) {
    game.Frame();
    const float speed = MoverOf(car)._movementSpeed;
    ASSERT_GE(speed, 25.0f);
    ASSERT_LE(speed, 30.0f);
    fellBack = fellBack || distance() > car.minimalDistance;
  }
  EXPECT_TRUE(fellBack);
  game.RunFor(0.2);
  EXPECT_GE(MoverOf(car)._movementSpeed, 40.0f);
}

TEST_F(MainSceneTest, AtExactlyTheFollowingDistanceTheSpeedStays) {
  Load();
  // A fake car does not drive, so it stays exactly where it is put.
  EnemyCar& car = SpawnFake({-100.0f, 0.0f, -30.0f}, true);
  // Lets the swerve finish first, as it would otherwise move the car off the position set below.
  game.RunFor(0.6);
  const Vector3 player = Controller().playerCarTransform->position();
  car.transform().position(player + Vector3{car.minimalDistance, 0.0f, 0.0f});
  // Exact equality is the precondition: a rounding error either way would test the near or the far
  // case instead.
  ASSERT_EQ(glm::distance(car.transform().position(), player), car.minimalDistance);
  // A speed outside both bands, 25 to 30 and 40 to 45, so choosing either would show.
  MoverOf(car)._movementSpeed = 1.0f;
  game.Frame();
  EXPECT_EQ(MoverOf(car)._movementSpeed, 1.0f);
}

TEST_F(MainSceneTest, InSlowMotionANewCarStillStartsDrivingAfterAThirdOfARealSecond) {
  Load();
  // At this scale 0.4 real seconds are 0.04 of game time, so a start delay counted in game time
  // would still be running at the last check.
  engine::Time::timeScale(0.1f);
  EnemyCar& car = SpawnRegular({-100.0f, 0.0f, 0.0f});
  game.RunFor(0.3);
  EXPECT_FALSE(MoverOf(car).Animate());
  game.RunFor(0.1);
  EXPECT_TRUE(MoverOf(car).Animate());
}

TEST_F(MainSceneTest, ACarBlownUpTwiceKillsItsCrewAndCountsOnceThenLeaves) {
  Load();
  EnemyCar& car = SpawnRegular({-100.0f, 0.0f, 0.0f});
  game.RunFor(0.5);
  ASSERT_EQ(car.crew().size(), 3u) << "two gunmen and a driver";
  // The reference turns false when the car is destroyed, so it can be tested after the plain C++
  // reference has become invalid.
  const engine::Ref<EnemyCar> ref(car);
  car.RemoveEnemy();
  car.RemoveEnemy();
  // The second call finds the car already blown up and adds nothing.
  EXPECT_EQ(Controller().killedenemysCount, 1);
  EXPECT_TRUE(Controller().spawnedEnemys.empty());
  EXPECT_FALSE(MoverOf(car).Animate());
  for (const engine::Ref<Enemy>& member : car.crew())
    EXPECT_FALSE(member->gameObject().GetComponent<engine::Animator>()->enabled())
        << "every crew member falls as a rag doll";
  game.RunFor(4.9);
  EXPECT_TRUE(ref);
  game.RunFor(0.2);
  EXPECT_FALSE(ref) << "gone 5 s after the blast";
}

}  // namespace
}  // namespace game
