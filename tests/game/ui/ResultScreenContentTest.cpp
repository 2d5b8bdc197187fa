#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Named;

constexpr std::int64_t kFinger = 3;

engine::Rect AreaOf(const std::string& name) {
  return engine::RectTransform::Of(Named(name)).PixelAdjustedRect();
}

bool Inside(const engine::Rect& area, const engine::Vector2& point) {
  return point.x > area.x && point.x < area.max().x && point.y > area.y && point.y < area.max().y;
}

// Where the chase is, in the player's car's space: enemy cars hold 7 to 13 units behind it in
// lanes up to 6 units either side, and their blasts rise a couple of units over the road.
std::vector<engine::Vector3> TheChase() {
  std::vector<engine::Vector3> points;
  for (float behind : {7.0f, 10.0f, 13.0f})
    for (float side : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f})
      for (float height : {0.5f, 2.0f}) points.emplace_back(-behind, height, side);
  return points;
}

// The character in its seat and the car under it, where it falls.
std::vector<engine::Vector3> TheCharacterInTheCar() {
  std::vector<engine::Vector3> points;
  for (float along : {-1.8f, -0.6f, 1.0f})
    for (float side : {-0.8f, 0.0f, 0.8f})
      for (float height : {0.6f, 1.4f}) points.emplace_back(along, height, side);
  return points;
}

struct ResultScreen {
  std::string name;
  void (UIController::*open)();
  // What the screen puts over the game: its band and what stands on it.
  std::vector<std::string> content;
  // What ended the level, which must still be seen: points in the player's car's space.
  std::vector<engine::Vector3> (*whatEndedTheLevel)();
};

void PrintTo(const ResultScreen& screen, std::ostream* out) {
  *out << screen.name;
}

// The result screens of the real main scene, opened during a run while a finger aims.
class ResultScreenContentTest : public testing::MainSceneRun,
                                public ::testing::WithParamInterface<ResultScreen> {
 protected:
  void OpenWhileAiming() {
    StartTheRun();
    aim_ = AreaOf("AimArea").center();
    engine::InputInjector::TouchDown(kFinger, aim_);
    game.RunFor(0.3);
    (Singleton<UIController>::Instance().*GetParam().open)();
    game.RunFor(1.0);
  }
  void TearDown() override { engine::InputInjector::TouchUp(kFinger, aim_); }

  engine::Vector2 aim_{0.0f};
};

TEST_P(ResultScreenContentTest, NothingOfThePlayShowsThroughIt) {
  const std::vector<std::string> hidden = {"AimMark", "HitMark", "DynamiteHud", "DynamiteWarning",
                                           "IndicatorFrame"};
  OpenWhileAiming();
  ASSERT_TRUE(Named(GetParam().name).activeInHierarchy());
  for (const std::string& name : hidden) EXPECT_FALSE(Named(name).activeInHierarchy()) << name;
}

TEST_P(ResultScreenContentTest, WhatEndedTheLevelStaysInViewBesideTheScreensWords) {
  OpenWhileAiming();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  const engine::Transform& car = Named("PlayerCar").transform();
  for (const engine::Vector3& local : GetParam().whatEndedTheLevel()) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(car.TransformPoint(local));
    const engine::Vector2 point{screen.x, screen.y};
    ASSERT_GT(screen.z, 0.0f);
    for (const std::string& name : GetParam().content)
      EXPECT_FALSE(Inside(AreaOf(name), point))
          << name << " covers (" << local.x << ", " << local.y << ", " << local.z
          << ") of the car, at " << point.x << ", " << point.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultScreenContentTest,
                         ::testing::Values(ResultScreen{"WinScreen",
                                                        &UIController::EnableWinUI,
                                                        {"WinBand", "LevelCompleteText",
                                                         "RewardText", "DoubleRewardButton",
                                                         "ContinueButton"},
                                                        TheChase},
                                           ResultScreen{"RestartScreen",
                                                        &UIController::EnableRestartUI,
                                                        {"RestartBand", "LevelFailedText",
                                                         "RestartButton", "SkipLevelButton"},
                                                        TheCharacterInTheCar}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game
