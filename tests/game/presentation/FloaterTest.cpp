/*
 * Checks a floater's bobbing and spinning against positions worked out for given times. The object
 * is placed before the component is added, since the floater takes its centre when first enabled,
 * and the tests then switch motion on and run frames up to a fixed time. The bob follows the fixed
 * clock, while the spin is compared with the frame clock.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/presentation/Floater.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

const engine::Vector3 kStart{1.0f, 2.0f, 3.0f};

// A floater on an object that stood at kStart when the floater was first enabled.
class FloaterTest : public ::testing::Test {
 protected:
  static Floater& MakeFloater() {
    // The position must be set before AddComponent, which enables the floater at once; set later,
    // the centre would be the origin and not kStart.
    engine::GameObject& object = engine::GameObject::Create("floater");
    object.transform().localPosition(kStart);
    return object.AddComponent<Floater>();
  }

  // The small allowance absorbs rounding in the summed fixed steps. Without it, a sum a hair under
  // the target would cost one more step and shift the bob.
  void RunUntilFixedTime(float seconds) {
    while (engine::Time::fixedTime() < seconds - 1e-4f) game.Frame();
  }
  engine::Vector3 position() const { return floater.transform().localPosition(); }
  float spin() const { return floater.transform().localEulerAngles().z; }

  engine::testing::TestEngine game;
  // Declared after the engine, because the initialiser creates a game object and needs the engine
  // running.
  Floater& floater = MakeFloater();
};

TEST_F(FloaterTest, DefaultsBobHalfAUnitAlongYOnceEveryTwoSeconds) {
  floater.moveObject = true;
  const float expectedY[] = {2.5f, 2.0f, 1.5f, 2.0f};  // at 0.5, 1, 1.5 and 2 s
  for (int quarter = 0; quarter < 4; ++quarter) {
    RunUntilFixedTime(0.5f * static_cast<float>(quarter + 1));
    EXPECT_NEAR(position().y, expectedY[quarter], 1e-3f) << "after " << quarter + 1 << " quarters";
    EXPECT_FLOAT_EQ(position().x, kStart.x);
    EXPECT_FLOAT_EQ(position().z, kStart.z);
  }
  EXPECT_FLOAT_EQ(spin(), 0.0f) << "no spin unless asked";
}

TEST_F(FloaterTest, SpinsAboutItsOwnZWhileBobbingAlongZ) {
  floater.moveObject = true;
  floater.rotateObject = true;
  floater.direction = Floater::Direction::Z;
  // Turning the object 90 degrees about Y first separates its own Z axis from its parent's. Only a
  // spin about its own Z leaves the Y angle at 90.
  floater.transform().localRotation(engine::Euler(0.0f, 90.0f, 0.0f));
  RunUntilFixedTime(0.5f);
  EXPECT_NEAR(spin(), 15.0f * engine::Time::time(), 1e-3f);
  EXPECT_NEAR(floater.transform().localEulerAngles().y, 90.0f, 1e-3f) << "about its own axis";
  EXPECT_NEAR(position().z, kStart.z + 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(position().y, kStart.y);
}

TEST_F(FloaterTest, TimeScaleZeroStopsBothBobAndSpin) {
  floater.moveObject = true;
  floater.rotateObject = true;
  RunUntilFixedTime(0.3f);
  const engine::Vector3 held = position();
  const float heldSpin = spin();
  engine::Time::timeScale(0.0f);
  game.RunFor(1.0);
  EXPECT_EQ(position(), held);
  EXPECT_FLOAT_EQ(spin(), heldSpin);
}

// The object is off centre, at y = 2.5, when it is enabled again. Had the centre been taken anew,
// it would stand at 2.5 after 1 s and not at 2.
TEST_F(FloaterTest, ReEnablingKeepsTheCentreOfTheFirstEnable) {
  floater.moveObject = true;
  RunUntilFixedTime(0.5f);
  floater.gameObject().SetActive(false);
  floater.gameObject().SetActive(true);
  RunUntilFixedTime(1.0f);
  EXPECT_NEAR(position().y, kStart.y, 1e-3f);
  RunUntilFixedTime(1.5f);
  EXPECT_NEAR(position().y, kStart.y - 0.5f, 1e-3f);
}

// A floater with moveObject off must not write the position at all, or it would pull the object
// back to kStart.
TEST_F(FloaterTest, WithoutMoveObjectOtherMotionSurvives) {
  game.Frame();
  floater.transform().localPosition({7.0f, 7.0f, 7.0f});
  RunUntilFixedTime(0.5f);
  EXPECT_EQ(position(), engine::Vector3(7.0f, 7.0f, 7.0f));
}

}  // namespace
}  // namespace game
