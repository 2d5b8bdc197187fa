#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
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
  EXPECT_EQ(strip.y, 0.0f);
  EXPECT_EQ(strip.width, static_cast<float>(engine::Screen::width()));
  const engine::Quaternion before = engine::testing::Named("GameplayCamera").transform().rotation();
  engine::InputInjector::TouchDown(3, strip.center());
  game.Frame();
  EXPECT_EQ(engine::FindObjectOfType<LimitCameraRotation>()->CameraFingerID(), 0);
  engine::InputInjector::TouchMove(3, strip.center() + engine::Vector2(60, 0));
  game.Frame();
  EXPECT_NE(engine::testing::Named("GameplayCamera").transform().rotation(), before)
      << "the swipe turned the gameplay camera";
  engine::InputInjector::TouchUp(3, strip.center());
  game.Frame();
  EXPECT_NE(Singleton<SimpleCameraShake>::Instance().VirtualCamera.Get(), nullptr);
}

TEST_F(CameraControlSceneTest, OneResolutionKeeperLivesThroughEveryReload) {
  DynamicResolution* first = engine::FindObjectOfType<DynamicResolution>();
  ASSERT_NE(first, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
    game.RunFor(0.2);
    const auto keepers = engine::FindObjectsOfType<DynamicResolution>();
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0], first);
  }
}

}  // namespace
}  // namespace game
