/*
 * Feeds raw touch, mouse and key events in through InputInjector, steps the engine with
 * game.Frame() and checks what Input then reports. Injected events wait for the next frame, so the
 * tests inject, step a frame and only then read; what they read describes that one frame. Touches
 * are compared through IsTouch, which tolerates rounding, while mouse positions and key axes are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Touches come back through SDL's 0..1 finger coordinates, so allow for float rounding.
::testing::AssertionResult IsTouch(const Touch& touch, int fingerId, TouchPhase phase,
                                   Vector2 position, Vector2 delta = {0, 0}) {
  // The tolerance is absolute and per component: 0.0009 off in x passes, 0.002 does not.
  const auto near = [](Vector2 a, Vector2 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
  };
  // A caller that leaves out delta gets {0, 0}, so it also asserts that the finger did not move in
  // this frame.
  if (touch.fingerId == fingerId && touch.phase == phase && near(touch.position, position) &&
      near(touch.deltaPosition, delta))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "touch " << touch.fingerId << " in phase " << static_cast<int>(touch.phase) << " at ("
         << touch.position.x << ", " << touch.position.y << ") moved (" << touch.deltaPosition.x
         << ", " << touch.deltaPosition.y << ")";
}

class InputTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the engine is up before the body injects
  // anything and held fingers end with it.
  testing::TestEngine game;
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
  InputInjector::TouchDown(9, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0) << "nothing until the next frame";
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Began, {100, 200}));
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Stationary, {100, 200}));
  // Both moves fall into one frame and merge: the last position wins, and the delta runs from the
  // previous frame's position, {130, 180} - {100, 200} = {30, -20}.
  InputInjector::TouchMove(9, {110, 190});
  InputInjector::TouchMove(9, {130, 180});
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {130, 180}, {30, -20}));
  // The release carries its own position, so the Ended touch can still have moved: 140 - 130 = 10
  // in x.
  InputInjector::TouchUp(9, {140, 180});
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {140, 180}, {10, 0}));
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  // Finger 1 goes down, moves and lifts before any frame runs. The move folds into Began, which
  // reports {505, 500} with no delta, and the release is held over a frame so that code polling
  // once a frame sees both phases.
  InputInjector::TouchDown(1, {500, 500});
  InputInjector::TouchMove(1, {505, 500});
  InputInjector::TouchUp(1, {505, 500});
  InputInjector::TouchDown(2, {800, 800});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Began, {505, 500}));
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 1, TouchPhase::Began, {800, 800}))
      << "another finger's events do not wait";
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {505, 500}));
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 1, TouchPhase::Stationary, {800, 800}));
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, FingersGetTheLowestFreeIdAndKeepIt) {
  InputInjector::TouchDown(1001, {100, 100});
  InputInjector::TouchDown(2002, {200, 200});
  game.Frame();
  // Id 0 stays taken while its touch reads Ended; it is free only in the frame after.
  InputInjector::TouchUp(1001, {100, 100});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {100, 100}));
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 1, TouchPhase::Stationary, {200, 200}));
  InputInjector::TouchDown(3003, {300, 300});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The index given to GetTouch is a place in the list, not a finger id: the older finger, id 1,
  // has moved up to index 0, and the newcomer with the reused id 0 comes after it.
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 1, TouchPhase::Stationary, {200, 200}));
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 0, TouchPhase::Began, {300, 300}))
      << "the first finger's id is free again";
}

TEST_F(InputTest, EventsOfFingersThatAreNotDownAreIgnored) {
  InputInjector::TouchMove(4, {10, 10});
  InputInjector::TouchUp(4, {10, 10});
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AskingForATouchThatIsNotThereLogsAndReadsADefault) {
  testing::LogCapture log;
  // The expected message holds the index asked for and the current count, both 0 because nothing
  // was injected.
  const Touch touch = Input::GetTouch(0);
  EXPECT_EQ(touch.position, Vector2(0, 0));
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{"INPUT ERROR -> GetTouch: there is no touch 0 of 0"}));
}

TEST_F(InputTest, MouseButtonsAreDownForOneFrameHeldUntilReleasedThenUpForOne) {
  // The button event also places the mouse, so mousePosition follows without a MouseMove.
  InputInjector::MouseDown(1, {250, 300});
  game.Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(250, 300));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(2));
  game.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  InputInjector::MouseUp(1, {260, 300});
  game.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), Vector2(260, 300));

  // Unlike a tap by a finger, a button's press and release are not spread over two frames: both
  // edges show at once, and the button already reads as not held.
  InputInjector::MouseDown(2, {260, 300});
  InputInjector::MouseUp(2, {260, 300});
  game.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(2) && Input::GetMouseButtonUp(2))
      << "a click between two frames shows both";
  EXPECT_FALSE(Input::GetMouseButton(2));
  EXPECT_FALSE(Input::GetMouseButton(7)) << "no such button";
  EXPECT_EQ(Input::touchCount(), 0) << "only the left button is a finger";
}

TEST_F(InputTest, TheLeftMouseButtonIsAFingerThatTheMouseDrags) {
  // The touch begins where the button went down, with a zero delta; the 10 units travelled from
  // {240, 300} before the press do not count.
  InputInjector::MouseMove({240, 300});
  InputInjector::MouseDown(0, {250, 300});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Began, {250, 300}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButton(0))
      << "a finger, not also a button";
  InputInjector::MouseMove({270, 290});
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Moved, {270, 290}, {20, -10}));
  EXPECT_EQ(Input::mousePosition(), Vector2(270, 290));
  InputInjector::MouseUp(0, {275, 290});
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(0), 0, TouchPhase::Ended, {275, 290}, {5, 0}));
  InputInjector::MouseMove({400, 400});
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 0) << "a mouse that is up moves no finger";
  EXPECT_EQ(Input::mousePosition(), Vector2(400, 400));

  // The real finger goes down first and takes id 0, which leaves id 1 for the mouse.
  InputInjector::TouchDown(5, {800, 800});
  InputInjector::MouseDown(0, {100, 100});
  InputInjector::MouseUp(0, {100, 100});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 1, TouchPhase::Began, {100, 100}))
      << "beside a real finger, with the next free id";
  game.Frame();
  EXPECT_TRUE(IsTouch(Input::GetTouch(1), 1, TouchPhase::Ended, {100, 100}))
      << "a click between two frames begins in one and ends in the next";
}

TEST_F(InputTest, KeysGoDownAndUpOnce) {
  InputInjector::KeyDown(KeyCode::G);
  InputInjector::KeyDown(KeyCode::G);  // the key repeating while held
  game.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::G));
  EXPECT_TRUE(Input::GetKey(KeyCode::G));
  EXPECT_FALSE(Input::GetKey(KeyCode::H));
  // GetKeyDown holds for the frame of the press alone, while GetKey stays true until the release
  // is taken in.
  game.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::G));
  EXPECT_TRUE(Input::GetKey(KeyCode::G));
  InputInjector::KeyUp(KeyCode::G);
  game.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::G));
  EXPECT_FALSE(Input::GetKey(KeyCode::G));
}

struct KeyAxisCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of
  // characters GoogleTest accepts there.
  std::string name;
  std::vector<KeyCode> held;
  float horizontal;
  float vertical;
};

class KeyAxisTest : public ::testing::TestWithParam<KeyAxisCase> {};

TEST_P(KeyAxisTest, HeldKeysSetTheAxes) {
  // This suite does not derive from InputTest, so it makes its own engine, before any key is
  // injected.
  testing::TestEngine game;
  for (KeyCode key : GetParam().held) InputInjector::KeyDown(key);
  game.Frame();
  // One frame after the press the axis is already at its full value, with no ramp, so exact
  // comparison works.
  EXPECT_EQ(Input::GetAxis("Horizontal"), GetParam().horizontal);
  EXPECT_EQ(Input::GetAxis("Vertical"), GetParam().vertical);
}

// Opposite keys cancel (A and D give 0), two keys for the same direction count once (S and
// DownArrow give -1, not -2), and the two axes do not affect each other.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAxisTest,
    ::testing::Values(KeyAxisCase{"None", {}, 0, 0}, KeyAxisCase{"D", {KeyCode::D}, 1, 0},
                      KeyAxisCase{"LeftArrow", {KeyCode::LeftArrow}, -1, 0},
                      KeyAxisCase{"AAndD", {KeyCode::A, KeyCode::D}, 0, 0},
                      KeyAxisCase{"W", {KeyCode::W}, 0, 1},
                      KeyAxisCase{"DownArrow", {KeyCode::DownArrow}, 0, -1},
                      KeyAxisCase{"SAndDownArrow", {KeyCode::S, KeyCode::DownArrow}, 0, -1},
                      KeyAxisCase{
                          "RightAndUpArrows", {KeyCode::RightArrow, KeyCode::UpArrow}, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, MouseAxesAreATenthOfThisFramesTravel) {
  // Sets a known starting point; the frame after it keeps this first jump out of the travel
  // measured below.
  InputInjector::MouseMove({100, 100});
  game.Frame();
  InputInjector::MouseMove({110, 95});
  InputInjector::MouseMove({125, 90});
  game.Frame();
  // Travel adds up over both moves: 125 - 100 = 25 gives 2.5, and 90 - 100 = -10 gives -1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  game.Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, AnUnknownAxisLogsOnceAndReadsZero) {
  testing::LogCapture log;
  // The error is logged once per name, so the second "Jump" is silent but the empty name gets a
  // line of its own.
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis(""), 0.0f);
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{"INPUT ERROR -> GetAxis: there is no axis named \"Jump\"",
                                      "INPUT ERROR -> GetAxis: there is no axis named \"\""}));
}

}  // namespace
}  // namespace engine
