/*
 * Builds a canvas with one joystick from JSON and checks how drag positions become axis values, a
 * knob position and quadrant highlights. DragTo calls the stick's handler directly with an offset
 * from its centre, so no input events are involved. The release test then runs game time to watch
 * the axis fall back to zero.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/throwing/Joystick.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using ui_test::Component;
using ui_test::Get;

// A 400×400 stick centred on a 1080×1920 screen, with its knob and four quadrant highlights.
class JoystickTest : public ::testing::Test {
 protected:
  JoystickTest() {
    nlohmann::json objects = nlohmann::json::array();
    // The highlights and the knob name the stick as their parent before the stick is in the list;
    // parents and refs go by id. The order of the refs in `focus` gives the highlights their
    // indices.
    objects.push_back(
        {{"id", "canvas"}, {"components", {Component("RectTransform"), Component("Canvas")}}});
    nlohmann::json focus = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
      const std::string id = "focus" + std::to_string(i);
      objects.push_back({{"id", id}, {"parent", "stick"}, {"components", {Component("Image")}}});
      focus.push_back({{"ref", id}});
    }
    objects.push_back({{"id", "knob"}, {"parent", "stick"}, {"components", {Component("Image")}}});
    objects.push_back(
        {{"id", "stick"},
         {"parent", "canvas"},
         {"components",
          {Component("RectTransform", {{"sizeDelta", {400, 400}}}), Component("Image"),
           Component("Joystick",
                     {{"joystickFocus", focus}, {"joystickImage", {{"ref", "knob"}}}})}}});
    ui_test::Author(objects);
    game.Frame();
  }

  void DragTo(float x, float y) {
    engine::PointerEventData event;
    // The centre of the 1080 by 1920 screen is (540, 960). The stick is 400 wide, so an offset of
    // 200 lies exactly on its edge.
    event.position = engine::Vector2(540.0f + x, 960.0f + y);
    Stick().OnDrag(event);
  }
  static Joystick& Stick() { return *Joystick::Current(); }
  static std::vector<bool> Highlights() {
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i)
      shown.push_back(Get<engine::Image>("focus" + std::to_string(i)).enabled());
    return shown;
  }

  // Declared before `game`, so the size is set before the engine is made and kept until it is
  // gone.
  engine::testing::ScreenSize screen{1080, 1920};
  engine::testing::TestEngine game;
};

TEST_F(JoystickTest, TheRightEdgeGivesFullRightAndTheOtherAxisFallsBack) {
  // The full deflection of 1 moves the knob by a third of the stick's width, 400 / 3 or about 133
  // units. With y at 0 no quadrant is chosen, which leaves the first highlight as it was.
  DragTo(200.0f, 0.0f);
  EXPECT_FLOAT_EQ(Stick().Horizontal(), 1.0f);
  EXPECT_FLOAT_EQ(Stick().Vertical(), 0.0f) << "the idle \"Vertical\" axis";
  EXPECT_EQ(engine::RectTransform::Of(engine::testing::Named("knob")).anchoredPosition(),
            engine::Vector2(400.0f / 3.0f, 0.0f));
  EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, false, false}))
      << "on an axis the first highlight keeps its state";
}

TEST_F(JoystickTest, ACornerIsOneLongAndLightsItsQuadrant) {
  struct Corner {
    float x, y;
    int highlight;
  };
  // The offset is 300 / 200 = 1.5 on both axes, and scaling (1.5, 1.5) to length one gives 0.7071
  // each. There is no release between corners, so a drag must also put out the highlight of the
  // corner before it.
  for (const Corner corner :
       {Corner{300, 300, 1}, Corner{300, -300, 2}, Corner{-300, -300, 3}, Corner{-300, 300, 0}}) {
    DragTo(corner.x, corner.y);
    EXPECT_NEAR(std::abs(Stick().Horizontal()), 0.7071f, 1e-4f);
    EXPECT_NEAR(std::abs(Stick().Vertical()), 0.7071f, 1e-4f);
    std::vector<bool> expected(4, false);
    expected[corner.highlight] = true;
    EXPECT_EQ(Highlights(), expected) << corner.x << ", " << corner.y;
  }
}

TEST_F(JoystickTest, AfterTheReleaseTheStickReturnsToRestInHalfASecond) {
  DragTo(200.0f, 0.0f);
  Stick().OnPointerUp({});
  EXPECT_EQ(Highlights(), std::vector<bool>(4, false));
  EXPECT_EQ(engine::RectTransform::Of(engine::testing::Named("knob")).anchoredPosition(),
            engine::Vector2(0.0f));
  // Highlights and knob reset at once, but the axis value glides from 1 to 0 over 0.5 s. After
  // 0.25 s it is near 0.5, and after 0.55 s it has reached 0.
  game.RunFor(0.25);
  EXPECT_NEAR(Stick().Horizontal(), 0.5f, 0.05f);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(Stick().Horizontal(), 0.0f);
}

}  // namespace
}  // namespace game
