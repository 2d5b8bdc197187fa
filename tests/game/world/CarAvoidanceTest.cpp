#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/RoadFootprint.h"
#include "game/world/RoadTraffic.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/game/MainSceneRun.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::Vector3;

// What the enemy-car template keeps between its front and the back of the car ahead.
constexpr float kAuthoredGap = 3.0f;
constexpr float kChaserSpeed = 40.0f;
constexpr float kSeconds = 3.0f;

EnemyCar& PlaceCar(const Vector3& at, float speed) {
  engine::GameObject* object =
      engine::Instantiate(ui_test::ContentTemplate("templates/enemies/orange_pickup.json"), at,
                          engine::Quaternions::identity);
  if (!object) {
    ADD_FAILURE() << "no enemy car";
    std::abort();
  }
  CarMovement& mover = *object->GetComponent<CarMovement>();
  mover._movementSpeed = speed;
  mover.Animate(speed > 0.0f);
  return *object->GetComponent<EnemyCar>();
}

RoadFootprint Footprint(const EnemyCar& car) {
  return FootprintOf(*car.gameObject().GetComponent<engine::BoxCollider>());
}

bool Overlap(const RoadFootprint& a, const RoadFootprint& b) {
  return a.SharesLaneWith(b, 0.0f) && a.rear < b.front && b.rear < a.front;
}

struct AvoidanceCase {
  const char* name;
  Vector3 other;     // where the other car starts, the chaser starting at (0, 0, 2)
  float otherSpeed;  // 0: it stands
  bool otherFake;
  bool otherBlownUp;
  bool yields;  // whether the chaser has to stay behind it
};

void PrintTo(const AvoidanceCase& c, std::ostream* out) {
  *out << c.name;
}

const AvoidanceCase kCases[] = {
    {"SameLaneBehindASlowerCar", {15, 0, 2.5f}, 20, false, false, true},
    {"LanesOverlappingWithinTheClearance", {15, 0, 4.3f}, 20, false, false, true},
    {"OtherLane", {15, 0, 4.5f}, 20, false, false, false},
    {"StandingFakeCarAhead", {30, 0, 2}, 0, true, false, true},
    {"CarBehindNotAhead", {-10, 0, 2}, 20, false, false, false},
    {"BlownUpCarIgnored", {15, 0, 2}, 0, false, true, false},
};

// Two cars of the game's template on an empty road, their speed control idle (nobody to
// chase), so each drives at the speed it was given: a chaser at 40 and another car.
class CarAvoidanceTest : public ::testing::TestWithParam<AvoidanceCase> {
 protected:
  engine::testing::TestEngine game;
};

TEST_P(CarAvoidanceTest, AChaserKeepsItsGapBehindACarAheadInItsLaneAndOnlyThere) {
  const AvoidanceCase& c = GetParam();
  EnemyCar& chaser = PlaceCar({0, 0, 2}, kChaserSpeed);
  EnemyCar& other = PlaceCar(c.other, c.otherSpeed);
  other.fakeEnemy = c.otherFake;
  if (c.otherBlownUp) other.RemoveEnemy();

  float nearest = Footprint(other).rear - Footprint(chaser).front;
  for (int frame = 0; frame < kSeconds * 60; ++frame) {
    game.Frame();
    nearest = std::min(nearest, Footprint(other).rear - Footprint(chaser).front);
  }
  const float travelled = chaser.transform().position().x;
  const float speed = chaser.gameObject().GetComponent<CarMovement>()->_movementSpeed;
  if (c.yields) {
    EXPECT_GE(nearest, kAuthoredGap - 0.01f) << "never nearer than the gap";
    EXPECT_NEAR(Footprint(other).rear - Footprint(chaser).front, kAuthoredGap, 0.05f)
        << "settled at it";
    EXPECT_NEAR(speed, c.otherSpeed, 0.5f) << "at the speed of the car ahead";
  } else {
    EXPECT_NEAR(travelled, kChaserSpeed * kSeconds, 1.0f) << "it drives on at its own speed";
    EXPECT_FLOAT_EQ(speed, kChaserSpeed);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarAvoidanceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Put after the mover, the speed it trims would already have been driven: the car says so.
TEST(CarAvoidanceContentTest, OutOfItsPlaceOnTheCarItSaysWhereItBelongs) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  ui_test::Author(nlohmann::json::array({ui_test::ObjectWith(
      "Racer", {ui_test::Component("EnemyCar"), ui_test::Component("CarMovement"),
                ui_test::Component("CarAvoidance"), ui_test::Component("BoxCollider")})}));
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "CAR AVOIDANCE ERROR -> Awake: Racer: expected after its EnemyCar "
                              "and before its CarMovement, beside a BoxCollider, to trim the "
                              "speed the one chose before the other drives"});
}

// The player's car is known by its PlayerCar; without the box beside it there is nothing to keep
// behind, and the road says so when its traffic starts.
TEST(CarAvoidanceContentTest, APlayersCarWithoutItsBoxIsReported) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  ui_test::Author(nlohmann::json::array({ui_test::Object("Roadster", "PlayerCar")}));
  RoadTraffic::Instance();
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "ROAD TRAFFIC ERROR -> Awake: Roadster: expected a BoxCollider "
                              "beside the PlayerCar, the box enemy cars keep behind"});
}

// Which cars of the road, if any, stand inside each other: an enemy car in the player's, or two
// enemy cars; blown-up cars are not on the road any more.
std::string FirstOverlap(const RoadFootprint& playerCar) {
  std::vector<const EnemyCar*> cars;
  for (const EnemyCar* car : engine::FindObjectsOfType<EnemyCar>())
    if (!car->destroyed) cars.push_back(car);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    if (Overlap(Footprint(*cars[i]), playerCar)) return "an enemy car in the player's car";
    for (std::size_t j = i + 1; j < cars.size(); ++j)
      if (Overlap(Footprint(*cars[i]), Footprint(*cars[j]))) return "two enemy cars in each other";
  }
  return "";
}

// The real chase with two chasers put in the player's lane behind its car, one behind the
// other, when the character is killed: the car brakes to a stop under the failure screen and
// nothing drives through anything.
class CarAvoidanceAfterDeathTest : public testing::MainSceneRun {
 protected:
  // The character is killed at once, through its development hook.
  CarAvoidanceAfterDeathTest() : MainSceneRun(testing::WithDevelopmentShortcuts()) {}
};

TEST_F(CarAvoidanceAfterDeathTest, NoCarDrivesThroughAnotherWhileThePlayersCarBrakesToAStop) {
  StartTheRun();
  EnemyController& enemies = Singleton<EnemyController>::Instance();
  for (int frame = 0; frame < 60 * 60 && enemies.spawnedEnemys.size() < 2; ++frame) game.Frame();
  ASSERT_GE(enemies.spawnedEnemys.size(), 2u) << "two chasers within a minute";
  game.RunFor(1.0);  // both done swerving in and driving
  engine::Transform& playerCar = engine::testing::Named("PlayerCar").transform();
  const engine::BoxCollider& playerHull = engine::testing::Get<engine::BoxCollider>("CarBody");
  EnemyCar& near = *enemies.spawnedEnemys[0];
  EnemyCar& far = *enemies.spawnedEnemys[1];
  const float x = playerCar.position().x;
  near.transform().position({x - 9.0f, 0.0f, 0.5f});
  far.transform().position({x - 18.0f, 0.0f, -0.8f});

  engine::FindObjectOfType<PlayerAnimatorController>()->KillTest();
  for (int frame = 0; frame < 5 * 60; ++frame) {
    game.Frame();
    ASSERT_EQ(FirstOverlap(FootprintOf(playerHull)), "") << "at frame " << frame;
  }
  EXPECT_FLOAT_EQ(engine::testing::Get<CarMovement>("PlayerCar")._movementSpeed, 0.0f)
      << "the player's car has come to a stop";
  EXPECT_LT(Footprint(near).front, FootprintOf(playerHull).rear) << "held behind it";
  EXPECT_LT(Footprint(far).front, Footprint(near).rear) << "and the other behind that";
}

}  // namespace
}  // namespace game
