#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputInjector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/game/MainSceneRun.h"
#include "tests/support/SceneObjects.h"

namespace korvandel {
namespace {

using MousePlayTest = game::testing::MainSceneRun;

// At a desktop the mouse is the player's one finger: a click starts the run, and a press, drag
// and release on the road throws a stick.
TEST_F(MousePlayTest, TheMouseStartsARunAndThrowsAStick) {
  auto centre = [](const char* name) {
    return engine::RectTransform::Of(engine::testing::Named(name)).PixelAdjustedRect().center();
  };
  const engine::Vector2 play = centre("PlayButton");
  engine::InputInjector::MouseMove(play);
  engine::InputInjector::MouseDown(0, play);
  game.Frame();
  engine::InputInjector::MouseUp(0, play);
  game.RunFor(2.0);
  ASSERT_FALSE(engine::testing::Named("MainMenu").activeSelf()) << "the click started the run";
  const std::string before = engine::testing::Get<engine::Text>("DynamiteCount").text();

  const engine::Vector2 road = centre("AimArea");
  engine::InputInjector::MouseMove(road);
  engine::InputInjector::MouseDown(0, road);
  game.RunFor(0.5);
  engine::InputInjector::MouseMove(road + engine::Vector2(40, 80));
  game.RunFor(0.3);
  engine::InputInjector::MouseUp(0, road + engine::Vector2(40, 80));
  game.RunFor(1.0);
  EXPECT_NE(engine::testing::Get<engine::Text>("DynamiteCount").text(), before)
      << "one stick fewer in the box: " << before;
}

}  // namespace
}  // namespace korvandel
