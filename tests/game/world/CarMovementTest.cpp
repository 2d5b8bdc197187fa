/*
 * Checks how the car mover turns a direction, a speed and the time scale into displacement. A
 * helper builds a body under a chassis with the mover on the body, and the tests run the engine
 * for a known time and compare positions. The two-level hierarchy matters because the mover can
 * drive either its own object or an authored parent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"
#include "game/world/CarMovement.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::Vector3;

// A car body under a chassis root, with the mover on the body and `moverFields` authored on it.
engine::GameObject& MakeCar(const nlohmann::json& moverFields, const Vector3& rotation = {}) {
  // The body is the chassis's sole child, which is why it can be fetched as child 0 below. Turning
  // the chassis turns the body's own axes with it.
  const nlohmann::json document = {
      {"objects",
       {{{"id", "chassis"}, {"rotation", {rotation.x, rotation.y, rotation.z}}},
        {{"id", "body"},
         {"parent", "chassis"},
         {"components", {{{"type", "CarMovement"}, {"fields", moverFields}}}}}}}};
  engine::GameObject* chassis =
      engine::Instantiate(std::make_shared<const engine::Template>("car", document));
  EXPECT_NE(chassis, nullptr);
  return chassis->transform().GetChild(0)->gameObject();
}

CarMovement& MoverOf(engine::GameObject& body) {
  return *body.GetComponent<CarMovement>();
}

struct DriveCase {
  const char* name;
  float timeScale;
  Vector3 rotation;
  Vector3 direction;
  // Displacement over one second of real time, so it already includes the time scale: speed 10 at
  // scale 0.5 gives 5.
  Vector3 expectedPerRealSecond;
};

void PrintTo(const DriveCase& c, std::ostream* out) {
  *out << c.name;
}

class CarMovementDriveTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(CarMovementDriveTest, MovesAlongItsOwnAxesInScaledTime) {
  const DriveCase& c = GetParam();
  engine::testing::TestEngine game;
  // The direction is in the car's own axes. With a yaw of 90 degrees, local (0, 0, 1) points along
  // world x, so the turned case expects (10, 0, 0).
  engine::GameObject& body = MakeCar({{"_direction", {c.direction.x, c.direction.y, c.direction.z}},
                                      {"_movementSpeed", 10},
                                      {"_animate", true}},
                                     c.rotation);
  engine::Time::timeScale(c.timeScale);
  game.Frame();  // starts the mover
  // Taken after the first frame, so whatever that frame moved does not count towards the measured
  // second.
  const Vector3 start = body.transform().position();
  game.RunFor(1.0);
  const Vector3 moved = body.transform().position() - start;
  EXPECT_NEAR(moved.x, c.expectedPerRealSecond.x, 1e-3f);
  EXPECT_NEAR(moved.y, c.expectedPerRealSecond.y, 1e-3f);
  EXPECT_NEAR(moved.z, c.expectedPerRealSecond.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CarMovementDriveTest,
    ::testing::Values(DriveCase{"Forward", 1.0f, {}, {0, 0, 1}, {0, 0, 10}},
                      DriveCase{"HalfTimeScale", 0.5f, {}, {0, 0, 1}, {0, 0, 5}},
                      DriveCase{"Frozen", 0.0f, {}, {0, 0, 1}, {0, 0, 0}},
                      DriveCase{"TurnedToTheRoad", 1.0f, {0, 90, 0}, {0, 0, 1}, {10, 0, 0}},
                      DriveCase{"AlongTheRoad", 1.0f, {}, {1, 0, 0}, {10, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarMovementTest, StandsUntilSwitchedOnAndSwitchesBothWays) {
  engine::testing::TestEngine game;
  // Neither the switch nor a direction is authored here, so the test also relies on the defaults:
  // switched off, and heading along z.
  engine::GameObject& body = MakeCar({{"_movementSpeed", 6}});
  CarMovement& mover = MoverOf(body);
  game.RunFor(0.5);
  EXPECT_FALSE(mover.Animate());
  EXPECT_EQ(body.transform().position(), Vector3(0.0f));

  mover.Animate(true);
  mover.Animate(true);
  game.RunFor(0.5);
  EXPECT_TRUE(mover.Animate()) << "switching on twice keeps it driving";
  // Speed 6 for half a second gives 3. The half second spent switched off added nothing.
  EXPECT_NEAR(body.transform().position().z, 3.0f, 1e-3f);

  // This call flips the current state instead of setting a given one, so two calls bring back the
  // first state.
  mover.SetAnimationState();
  EXPECT_FALSE(mover.Animate());
  game.RunFor(0.5);
  // Still 3: the car stops where it is and does not return to its start.
  EXPECT_NEAR(body.transform().position().z, 3.0f, 1e-3f);
  mover.SetAnimationState();
  EXPECT_TRUE(mover.Animate());
}

TEST(CarMovementTest, MovesTheAuthoredParentOrElseItsOwnObject) {
  engine::testing::TestEngine game;
  engine::GameObject& own = MakeCar({{"_movementSpeed", 4}, {"_animate", true}});
  engine::GameObject& parented = MakeCar(
      {{"_carParentTransform", {{"ref", "chassis"}}}, {"_movementSpeed", 4}, {"_animate", true}});
  game.RunFor(1.0);
  // Local and parent positions are read separately to tell which object moved. Without an authored
  // parent the body travels 4 within a chassis that stays put; with one, the chassis travels 4 and
  // the body keeps its local zero.
  EXPECT_NEAR(own.transform().localPosition().z, 4.0f, 1e-3f);
  EXPECT_EQ(own.transform().parent()->position(), Vector3(0.0f));
  EXPECT_NEAR(parented.transform().parent()->position().z, 4.0f, 1e-3f);
  EXPECT_EQ(parented.transform().localPosition(), Vector3(0.0f));
}

}  // namespace
}  // namespace game
