/*
 * Drives one camera-turning component through a fake axis hook and checks the angle it builds up.
 * The fixture installs a hook that records each axis name and answers from `x` or `y`, so a test
 * sets those fields, runs frames, then reads `turned()` and the forward vector. The angle carries
 * over between frames, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraAxisTurn.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// A virtual camera turned by whatever the rig's axis hook answers.
class CameraAxisTurnTest : public ::testing::Test {
 protected:
  CameraAxisTurnTest() {
    Engine::Current().Service<CameraRig>().SetAxisInputHook([this](std::string_view axis) {
      asked.emplace_back(axis);
      return axis == "Mouse X" ? x : y;
    });
    turn = &GameObject::Create("vcam").AddComponent<CameraAxisTurn>();
  }
  Vector3 Forward() const { return turn->transform().forward(); }

  testing::TestEngine game;
  CameraAxisTurn* turn = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  std::vector<std::string> asked;
};

TEST_F(CameraAxisTurnTest, TheHooksAxesTurnTheCameraWithinItsLimits) {
  game.Frame();
  EXPECT_EQ(Forward(), Vector3(0, 0, 1)) << "no input, no turn";
  EXPECT_EQ(asked, (std::vector<std::string>{"Mouse X", "Mouse Y"}));
  x = 5.0f;  // 15 degrees a frame at 3 degrees a unit
  game.Frame();
  EXPECT_FLOAT_EQ(turn->turned().x, 15.0f);
  EXPECT_GT(Forward().x, 0.2f) << "turned right about the up axis";
  // Ten more frames would add 150 degrees to the 15 already turned, so 35 can only come from the
  // limit.
  game.RunFrames(10);
  EXPECT_FLOAT_EQ(turn->turned().x, 35.0f) << "held at the yaw limit";
  x = 0.0f;
  // The limit holds within a single frame too, however large the input.
  y = -100.0f;
  game.Frame();
  EXPECT_FLOAT_EQ(turn->turned().y, -15.0f) << "held at the pitch limit";
}

}  // namespace
}  // namespace engine
