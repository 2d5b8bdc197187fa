/*
 * Plays touch and mouse gestures on a 200 x 100 button and counts how often its click listener
 * runs. Input is injected first and takes effect when frames run, so a count is read only after
 * the frames that follow a release. The parameterised tests vary where a finger goes, while the
 * fixture tests keep the position fixed and vary whether the button may react.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

// The button covers x 440..640 around the screen's centre line y = 960.
constexpr Vector2 kOnButton{540, 960};
// Differs from the first point but is still inside the button, which reaches up to y = 1010, so a
// drag between the two never leaves it.
constexpr Vector2 kAlsoOnButton{600, 980};
constexpr Vector2 kOffButton{900, 960};

struct Gesture {
  std::string name;
  Vector2 down;
  Vector2 dragTo;
  Vector2 up;
  int clicks;
};

class ButtonGestureTest : public ::testing::TestWithParam<Gesture> {};

TEST_P(ButtonGestureTest, ClicksOnlyWhenPressAndReleaseAreBothOnIt) {
  const Gesture& gesture = GetParam();
  testing::TestEngine game;
  GameObject& button = MakeBox(MakeCanvas(), "button", {0, 0}, {200, 100});
  button.AddComponent<Image>();
  int clicks = 0;
  button.AddComponent<Button>().onClick().AddListener([&clicks] { ++clicks; });

  InputInjector::TouchDown(3, gesture.down);
  // A frame after each step lets the button meet press, drag and release as separate states.
  // Without it the drag off the button could go unnoticed and the cases would no longer differ.
  game.Frame();
  InputInjector::TouchMove(3, gesture.dragTo);
  game.Frame();
  InputInjector::TouchUp(3, gesture.up);
  game.RunFrames(2);
  EXPECT_EQ(clicks, gesture.clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonGestureTest,
    ::testing::Values(Gesture{"Tap", kOnButton, kOnButton, kOnButton, 1},
                      Gesture{"DragAboutOnIt", kOnButton, kAlsoOnButton, kAlsoOnButton, 1},
                      Gesture{"DragOffAndBack", kOnButton, kOffButton, kOnButton, 1},
                      Gesture{"DragOffAndRelease", kOnButton, kOffButton, kOffButton, 0},
                      Gesture{"PressElsewhereReleaseOnIt", kOffButton, kOnButton, kOnButton, 0}),
    [](const auto& info) { return info.param.name; });

class ButtonTest : public ::testing::Test {
 protected:
  // The members declared below are already initialised when this body runs, in their declaration
  // order: the engine first, then the canvas and the button that hangs on it.
  ButtonTest() {
    button.AddComponent<Image>();
    button.AddComponent<Button>().onClick().AddListener([this] { ++clicks; });
  }

  void Tap() { game.Tap(kOnButton); }

  testing::TestEngine game;
  GameObject& canvas = MakeCanvas();
  GameObject& button = MakeBox(canvas, "button", {0, 0}, {200, 100});
  int clicks = 0;
};

TEST_F(ButtonTest, ANonInteractableButtonOrOneInANonInteractableGroupDoesNotClick) {
  button.GetComponent<Button>()->interactable(false);
  Tap();
  EXPECT_EQ(clicks, 0);

  // The button is switched back on so that the group on its parent canvas is the only thing left
  // to stop the second tap.
  button.GetComponent<Button>()->interactable(true);
  CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
  group.interactable(false);
  Tap();
  EXPECT_EQ(clicks, 0);

  group.interactable(true);
  Tap();
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AMouseClickClicksOnceAsWell) {
  InputInjector::MouseDown(0, kOnButton);
  InputInjector::MouseUp(0, kOnButton);
  game.RunFrames(2);
  EXPECT_EQ(clicks, 1) << "a press and release between two frames is still a click";
}

}  // namespace
}  // namespace engine::ui_test
