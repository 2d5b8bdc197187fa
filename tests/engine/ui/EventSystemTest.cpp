/*
 * Checks which UI element hears which pointer event, and in what order. Injected touches and mouse
 * input are handled when a frame runs; the handlers on the element found then append a line of
 * text to the shared list `heard`, which the tests compare with the expected sequence. A line
 * holds the object's name, the event, the pointer number and the rounded position. Offsets count
 * from the centre of the canvas, (540, 960), so an area at offset -300 with width 400 covers x 40
 * to 440.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

// One list for all handlers, so that the order of events across different objects can be checked
// too.
std::vector<std::string> heard;

// Rounding to whole pixels keeps small float errors in the position from breaking the string
// comparison.
std::string Describe(const GameObject& object, const char* what, const PointerEventData& event) {
  return object.name() + " " + what + " #" + std::to_string(event.pointerId) + " at " +
         std::to_string(std::lround(event.position.x)) + "," +
         std::to_string(std::lround(event.position.y));
}

class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEventData& event) override { Note("down", event); }
  void OnDrag(const PointerEventData& event) override { Note("drag", event); }
  void OnPointerUp(const PointerEventData& event) override { Note("up", event); }
  void OnPointerClick(const PointerEventData& event) override { Note("click", event); }

 private:
  void Note(const char* what, const PointerEventData& event) {
    heard.push_back(Describe(gameObject(), what, event));
  }
};

// Hears only the press.
class PressOnly : public Behaviour, public IPointerDownHandler {
 public:
  void OnPointerDown(const PointerEventData& event) override {
    heard.push_back(Describe(gameObject(), "press-only down", event));
  }
};

class EventSystemTest : public ::testing::Test {
 protected:
  // The list outlives a single test, so it has to be emptied before each one.
  EventSystemTest() { heard.clear(); }

  // The Image gives the pointer something to hit and the Recorder does the listening; the tests
  // below take one or the other away to see what changes.
  GameObject& Area(GameObject& parent, const std::string& name, Vector2 offset, Vector2 size) {
    GameObject& object = MakeBox(parent, name, offset, size);
    object.AddComponent<Image>();
    object.AddComponent<Recorder>();
    return object;
  }

  testing::TestEngine game;
  GameObject& canvas = MakeCanvas();
};

using Heard = std::vector<std::string>;

// "below" spans x 340 to 740 and "above" 440 to 840. The first tap, at 400, meets only the lower
// area; the second, at 740, is on the edge of the lower one and inside the upper one, which wins
// as the later sibling.
TEST_F(EventSystemTest, TheTopmostElementTakesThePress) {
  Area(canvas, "below", {0, 0}, {400, 400});
  Area(canvas, "above", {100, 0}, {400, 400});
  game.Tap({400, 960});
  game.Tap({740, 960});
  EXPECT_EQ(heard, (Heard{"below down #0 at 400,960", "below up #0 at 400,960",
                          "below click #0 at 400,960", "above down #0 at 740,960",
                          "above up #0 at 740,960", "above click #0 at 740,960"}));
}

TEST_F(EventSystemTest, DragAndReleaseGoToThePressedElementWhereverTheFingerGoes) {
  Area(canvas, "aim area", {-300, 0}, {400, 400});
  Area(canvas, "other", {300, 0}, {400, 400});
  InputInjector::TouchDown(5, {200, 960});
  game.Frame();
  InputInjector::TouchMove(5, {300, 960});
  game.Frame();
  game.Frame();  // a finger that rests drags nothing
  // This point lies inside "other", which spans x 640 to 1040, yet the drag still goes to the
  // element that took the press.
  InputInjector::TouchMove(5, {800, 1000});
  game.Frame();
  InputInjector::TouchUp(5, {800, 1000});
  game.Frame();
  EXPECT_EQ(heard, (Heard{"aim area down #0 at 200,960", "aim area drag #0 at 300,960",
                          "aim area drag #0 at 800,1000", "aim area up #0 at 800,1000"}))
      << "no click: the release is over another element";
}

TEST_F(EventSystemTest, SeveralFingersAreSeparatePointers) {
  Area(canvas, "left", {-300, 0}, {400, 400});
  Area(canvas, "right", {300, 0}, {400, 400});
  InputInjector::TouchDown(70, {200, 960});
  InputInjector::TouchDown(71, {900, 960});
  game.Frame();
  // The moves are injected in reverse order, but the left drag is heard first: the events of one
  // frame come in pointer order. The touch ids 70 and 71 become pointers 0 and 1, and the second
  // finger keeps number 1 after the first has lifted.
  InputInjector::TouchMove(71, {880, 960});
  InputInjector::TouchMove(70, {220, 960});
  game.Frame();
  InputInjector::TouchUp(70, {220, 960});
  game.Frame();
  InputInjector::TouchUp(71, {880, 960});
  game.Frame();
  EXPECT_EQ(heard,
            (Heard{"left down #0 at 200,960", "right down #1 at 900,960", "left drag #0 at 220,960",
                   "right drag #1 at 880,960", "left up #0 at 220,960", "left click #0 at 220,960",
                   "right up #1 at 880,960", "right click #1 at 880,960"}));
}

TEST_F(EventSystemTest, TheMouseIsAPointerToo) {
  Area(canvas, "area", {0, 0}, {400, 400});
  InputInjector::MouseDown(0, {500, 900});
  game.Frame();
  InputInjector::MouseMove({510, 905});
  game.Frame();
  InputInjector::MouseUp(0, {510, 905});
  game.Frame();
  InputInjector::MouseDown(1, {500, 900});
  InputInjector::MouseUp(1, {500, 900});
  game.Frame();
  EXPECT_EQ(heard, (Heard{"area down #0 at 500,900", "area drag #0 at 510,905",
                          "area up #0 at 510,905", "area click #0 at 510,905"}))
      << "the left button is a finger; the others press nothing";
}

TEST_F(EventSystemTest, AnImageThatIsNoRaycastTargetLetsThePointerThrough) {
  Area(canvas, "button", {0, 0}, {400, 400});
  // Created after the button with the same size, so it lies on top and would take the tap if it
  // were a raycast target.
  MakeBox(canvas, "decoration", {0, 0}, {400, 400}).AddComponent<Image>().raycastTarget(false);
  game.Tap({540, 960});
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "button down #0 at 540,960");
}

TEST_F(EventSystemTest, AnImageThatIsARaycastTargetCoversWhatLiesBelow) {
  Area(canvas, "button", {0, 0}, {400, 400});
  MakeBox(canvas, "cover", {0, 0}, {400, 400}).AddComponent<Image>();
  game.Tap({540, 960});
  EXPECT_TRUE(heard.empty()) << "the cover is on top and hears nothing itself";
}

TEST_F(EventSystemTest, AChildWithoutHandlersPassesThePressToTheParentThatHasThem) {
  GameObject& button = Area(canvas, "button", {0, 0}, {400, 100});
  MakeBox(button, "caption", {0, 0}, {300, 80}).AddComponent<Image>();
  game.Tap({540, 960});
  EXPECT_EQ(heard, (Heard{"button down #0 at 540,960", "button up #0 at 540,960",
                          "button click #0 at 540,960"}));
}

// The parent has no Image, so the tap can reach it only through the child's. With the child's
// Recorder disabled the press passes up to the parent, which handles nothing but the press and so
// adds a single line.
TEST_F(EventSystemTest, DisabledHandlersHearNothingAndTheirElementTakesNoPress) {
  GameObject& parent = MakeBox(canvas, "parent", {0, 0}, {400, 400});
  parent.AddComponent<PressOnly>();
  GameObject& child = Area(parent, "child", {0, 0}, {200, 200});
  child.GetComponent<Recorder>()->enabled(false);
  game.Tap({540, 960});
  EXPECT_EQ(heard, (Heard{"parent press-only down #0 at 540,960"}));
}

TEST_F(EventSystemTest, AnElementSwitchedOffWhilePressedHearsNoMore) {
  GameObject& area = Area(canvas, "area", {0, 0}, {400, 400});
  InputInjector::TouchDown(1, {540, 960});
  game.Frame();
  // The drag that arrives while the area is off is dropped rather than kept for later. The press
  // itself is not forgotten: once the area is on again, the release at 560 gives it both an up and
  // a click.
  area.SetActive(false);
  InputInjector::TouchMove(1, {560, 960});
  game.Frame();
  area.SetActive(true);
  InputInjector::TouchUp(1, {560, 960});
  game.Frame();
  EXPECT_EQ(heard, (Heard{"area down #0 at 540,960", "area up #0 at 560,960",
                          "area click #0 at 560,960"}));
}

}  // namespace
}  // namespace engine::ui_test
