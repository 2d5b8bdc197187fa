/*
 * Plays the real main scene with injected touches and mouse drags to check what turns the gameplay
 * camera, and reloads it to check which object stays. Input starts at the centre of a named
 * interface area, and the camera's rotation is compared with a copy taken beforehand. A frame runs
 * after each press or move, so that the game handles it before the next one or before a check.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraAxisTurn.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "game/presentation/DynamicResolution.h"
#include "game/presentation/LimitCameraRotation.h"
#include "game/presentation/SimpleCameraShake.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using CameraControlSceneTest = testing::MainSceneRun;

TEST_F(CameraControlSceneTest, ASwipeOnTheStripTurnsTheGameplayCameraAndTheShakeHasItsCamera) {
  const engine::Rect strip =
      engine::RectTransform::Of(engine::testing::Named("CameraSwipeArea")).PixelAdjustedRect();
  // The strip lies on the bottom edge of the screen and spans its full width.
  EXPECT_EQ(strip.y, 0.0f);
  EXPECT_EQ(strip.width, static_cast<float>(engine::Screen::width()));
  const engine::Quaternion before = engine::testing::Named("GameplayCamera").transform().rotation();
  engine::InputInjector::TouchDown(3, strip.center());
  game.Frame();
  // The finger is reported as 0 although the touch was injected with id 3, so the two numbers must
  // not be mixed up.
  EXPECT_EQ(engine::FindObjectOfType<LimitCameraRotation>()->CameraFingerID(), 0);
  engine::InputInjector::TouchMove(3, strip.center() + engine::Vector2(60, 0));
  game.Frame();
  EXPECT_NE(engine::testing::Named("GameplayCamera").transform().rotation(), before)
      << "the swipe turned the gameplay camera";
  engine::InputInjector::TouchUp(3, strip.center());
  game.Frame();
  EXPECT_NE(Singleton<SimpleCameraShake>::Instance().VirtualCamera.Get(), nullptr);
}

// At a desktop the mouse is the one finger: aiming with it leaves the camera alone, and only a
// drag that starts on the strip turns it.
TEST_F(CameraControlSceneTest, AMouseDragTurnsTheCameraOnlyFromTheStrip) {
  StartTheRun();
  const engine::CameraAxisTurn& turn = engine::testing::Get<engine::CameraAxisTurn>("CameraTurn");
  // A reference that follows the live camera, whereas the rotation stored below is a copy to
  // compare against.
  const engine::Transform& camera = engine::testing::Named("GameplayCamera").transform();
  // Presses, moves in four steps of (30, 10) with a frame for each, and releases at (120, 40),
  // where the last step ended. The two frames after the release let it be handled before the
  // caller checks.
  const auto drag = [this](const engine::Vector2& from) {
    engine::InputInjector::MouseMove(from);
    engine::InputInjector::MouseDown(0, from);
    game.Frame();
    for (int step = 1; step <= 4; ++step) {
      engine::InputInjector::MouseMove(from + engine::Vector2(30.0f * step, 10.0f * step));
      game.Frame();
    }
    engine::InputInjector::MouseUp(0, from + engine::Vector2(120.0f, 40.0f));
    game.RunFrames(2);
  };
  const auto centre = [](const char* name) {
    return engine::RectTransform::Of(engine::testing::Named(name)).PixelAdjustedRect().center();
  };
  const engine::Quaternion before = camera.rotation();
  // The aiming drag has to come first: turned() is expected to be exactly zero here, and the swipe
  // on the strip changes it.
  drag(centre("AimArea"));
  EXPECT_EQ(turn.turned(), engine::Vector2(0.0f)) << "an aiming drag";
  EXPECT_EQ(camera.rotation(), before);
  drag(centre("CameraSwipeArea"));
  EXPECT_GT(turn.turned().x, 0.0f) << "a swipe along the strip";
  EXPECT_NE(camera.rotation(), before);
}

TEST_F(CameraControlSceneTest, OneResolutionKeeperLivesThroughEveryReload) {
  DynamicResolution* first = engine::FindObjectOfType<DynamicResolution>();
  ASSERT_NE(first, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
    game.RunFor(0.2);
    const auto keepers = engine::FindObjectsOfType<DynamicResolution>();
    // Both checks are needed: the count rules out a second keeper brought in by the loaded scene,
    // and the pointer rules out a new one in place of the old.
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first);
  }
}

}  // namespace
}  // namespace game
