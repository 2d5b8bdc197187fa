/*
 * Runs the real main scene from the waiting menu into a run and back. The checks look at what
 * starting a run changes together: the car's movement, the live camera, the menu's visibility, the
 * player's animation and the level_started events queued for analytics. Each test steps the engine
 * itself, so a delayed effect shows only after enough frames have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/run/StartGame.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/world/CarMovement.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/game/MainSceneRun.h"
#include "tests/game/ui/UIControllerTestSupport.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

class StartGameTest : public testing::MainSceneRun {
 protected:
  using MainSceneRun::MainSceneRun;

  static CarMovement& Car() { return Get<CarMovement>("PlayerCar"); }
  // Returns an empty name when no camera is live, so a comparison fails with a readable message
  // instead of dereferencing null.
  static std::string LiveCamera() {
    auto* live = engine::Engine::Current().Service<engine::CameraRig>().LiveCamera();
    return live ? live->gameObject().name() : "";
  }
};

TEST_F(StartGameTest, TheMenuWaitsWithTheCarStandingAndTheMenuCameraLive) {
  game.RunFor(3.0);
  EXPECT_FALSE(Car().Animate());
  EXPECT_EQ(LiveCamera(), "MenuCamera");
  EXPECT_TRUE(Named("MainMenu").activeSelf());
  EXPECT_TRUE(ui_test::QueuedLevelIds(game.dataDir(), "level_started").empty());
}

TEST_F(StartGameTest, PlayStartsTheRunAndTheCarHalfASecondLaterEvenInSlowMotion) {
  // At a quarter speed, the 0.55 s run below is only about 0.14 s of scaled time, so a boarding
  // delay on the scaled clock would still be waiting at the last check.
  engine::Time::timeScale(0.25f);
  Tap("PlayButton");
  EXPECT_EQ(ui_test::QueuedLevelIds(game.dataDir(), "level_started"),
            std::vector<std::string>{"1_1"});
  EXPECT_FALSE(Named("MainMenu").activeSelf());
  EXPECT_EQ(LiveCamera(), "GameplayCamera");
  EXPECT_EQ(Get<engine::Animator>("Player").currentState(), "EnterCar");
  game.RunFor(0.4);
  EXPECT_FALSE(Car().Animate());
  game.RunFor(0.15);
  EXPECT_TRUE(Car().Animate()) << "the boarding delay runs on real time";
}

TEST_F(StartGameTest, StopGameReturnsToTheMenuWithTheCameraWhereItStarted) {
  StartGame& run = Singleton<StartGame>::Instance();
  // Read before the run starts, so the later check proves that stopping restores this very value
  // and not merely one that happens to win.
  const int menuPriority = Get<engine::VirtualCamera>("MenuCamera").priority();
  run.RunGame();
  game.RunFor(1.0);
  run.StopGame();
  game.Frame();
  EXPECT_EQ(Get<engine::VirtualCamera>("MenuCamera").priority(), menuPriority);
  EXPECT_EQ(LiveCamera(), "MenuCamera");
  EXPECT_FALSE(Car().Animate());
  EXPECT_TRUE(Named("MainMenu").activeSelf());
}

class StartGameAfterDeathTest : public StartGameTest {
 protected:
  StartGameAfterDeathTest() : StartGameTest(testing::WithDevelopmentShortcuts()) {}
};

TEST_F(StartGameAfterDeathTest, ADeadCharacterStartsNoRun) {
  // The character dies while the menu is still up, so Play is tapped with no run under way;
  // neither the car nor analytics may react.
  Get<PlayerAnimatorController>("Player").KillTest();
  Tap("PlayButton");
  game.RunFor(1.0);
  EXPECT_FALSE(Car().Animate());
  EXPECT_TRUE(ui_test::QueuedLevelIds(game.dataDir(), "level_started").empty());
}

}  // namespace
}  // namespace game
