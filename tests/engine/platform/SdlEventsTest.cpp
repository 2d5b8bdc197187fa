/*
 * Pushes SDL events into SDL's queue, runs frames and checks what reaches the game as touches,
 * mouse, keys, pausing and quitting. The fixture starts the engine, makes the event service and
 * the input listen, and adds an object that notes the life-cycle calls it gets. Those notes and
 * the pointer handlers' notes go to one shared list, so a test can check the order between them.
 * Pushed events take effect in a later frame, which makes it matter what is pushed before the same
 * frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/SdlEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Shared by the whole program and so cleared by the fixture, or one test's notes would show up in
// the next.
std::vector<std::string> heard;

class LifeProbe : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { heard.push_back("quit"); }
};

class SdlEventsTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine is already current. The event
  // service and the input have to exist before the first frame, when pushed events are handed on.
  SdlEventsTest() {
    heard.clear();
    Engine::Current().Service<SdlEvents>();
    Input::touchCount();  // input listens from here on
    GameObject::Create("probe").AddComponent<LifeProbe>();
  }
  // The screen size outlives a test's engine, so a test that changed it must put it back for the
  // next one.
  ~SdlEventsTest() override { Screen::SetResolution(width_, height_); }

  // SDL copies the event into its queue, so callers can change and push the same variable again.
  // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative number on
  // failure.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void PushWindow(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    Push(event);
  }
  static void PushType(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    Push(event);
  }
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  }

  // Read before the engine below is built and used in the destructor to restore the size.
  const int width_ = Screen::width();
  const int height_ = Screen::height();
  testing::TestEngine game;
};

using Heard = std::vector<std::string>;

struct FingerCase {
  std::string name;
  int width;
  int height;
  float x;  // SDL's 0..1 from the top-left
  float y;
  Vector2 pixels;
};

// Joins the fixture with a parameter; TestWithParam would bring in a second Test base.
class FingerPlacementTest : public SdlEventsTest,
                            public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerPlacementTest, SdlFingersArriveInPixelsFromTheLowerLeft) {
  const FingerCase& finger = GetParam();
  // Set before the frame, because turning SDL's fractions into pixels depends on the screen size.
  Screen::SetResolution(finger.width, finger.height);
  PushFinger(SDL_FINGERDOWN, 77, finger.x, finger.y);
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, finger.pixels.x, 1e-3f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, finger.pixels.y, 1e-3f);
}

// Pixels are x times the width and (1 - y) times the height, as SDL counts down from the top. For
// Landscape that is 0.5 * 1920 = 960 and 0.9 * 1080 = 972.
INSTANTIATE_TEST_SUITE_P(
    Fingers, FingerPlacementTest,
    ::testing::Values(FingerCase{"TopLeft", 1080, 1920, 0, 0, {0, 1920}},
                      FingerCase{"Quarter", 1080, 1920, 0.25f, 0.25f, {270, 1440}},
                      FingerCase{"BottomRight", 1080, 1920, 1, 1, {1080, 0}},
                      FingerCase{"SmallScreen", 540, 960, 0.25f, 0.75f, {135, 240}},
                      FingerCase{"Landscape", 1920, 1080, 0.5f, 0.1f, {960, 972}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SdlEventsTest, TheMouseArrivesFromTheLowerLeftAndTouchMadeMiceAreIgnored) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 100;
  event.button.y = 20;
  Push(event);
  game.Frame();
  // 20 down from the top of a screen 1920 high is 1900 up from the bottom.
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 1900));
  ASSERT_EQ(Input::touchCount(), 1) << "the left button is the mouse's finger";
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 1900));

  event.type = SDL_MOUSEBUTTONUP;
  // SDL marks mouse events it makes up from touches with this identifier. Taken as real, this
  // release would lift the finger pressed above.
  event.button.which = SDL_TOUCH_MOUSEID;
  Push(event);
  event.type = SDL_MOUSEMOTION;
  // SDL_Event is a union, so the motion fields are filled in again over the button's.
  event.motion.which = SDL_TOUCH_MOUSEID;
  event.motion.x = 500;
  event.motion.y = 500;
  Push(event);
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Stationary rules out both: the release would have ended the touch and the motion would have
  // moved it.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "a finger is not also a mouse";
  EXPECT_EQ(Input::mousePosition(), Vector2(100, 1900));
}

TEST_F(SdlEventsTest, SdlKeysArriveAsKeyCodes) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_g;
  Push(event);
  event.key.keysym.sym = SDLK_RIGHT;
  Push(event);
  event.key.keysym.sym = SDLK_F12;  // no key of ours
  Push(event);
  event.key.keysym.sym = SDLK_AC_BACK;  // a phone's back key
  Push(event);
  game.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::G));
  // The right arrow is seen through the axis it drives, at full deflection to the right.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the back key is the game's Escape";
}

TEST_F(SdlEventsTest, LosingFocusOrTheForegroundPausesAndComingBackResumes) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushType(SDL_APP_WILLENTERBACKGROUND);
  PushType(SDL_APP_DIDENTERBACKGROUND);
  // All three messages are handled in this one frame.
  game.Frame();
  EXPECT_EQ(heard, (Heard{"pause"})) << "one pause however many ways it is said";
  EXPECT_TRUE(game.engine().applicationPaused());

  // Coming back is also said twice and must give a single resume; the focus pair afterwards makes
  // a second full round.
  PushType(SDL_APP_WILLENTERFOREGROUND);
  PushType(SDL_APP_DIDENTERFOREGROUND);
  game.Frame();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  game.Frame();
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  game.Frame();
  EXPECT_EQ(heard, (Heard{"pause", "resume", "pause", "resume"}));
  EXPECT_FALSE(game.engine().applicationPaused());
}

TEST_F(SdlEventsTest, QuitAsksTheEngineToStop) {
  PushType(SDL_QUIT);
  game.Frame();
  EXPECT_TRUE(game.engine().quitRequested());
  EXPECT_EQ(heard, (Heard{"quit"}));
}

// Counts what the interface hears from the pointer.
class Pressable : public Behaviour, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Goes to the same list as the pause and resume notes, which fixes their order in the test
  // below.
  void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { heard.push_back("click"); }
};

TEST_F(SdlEventsTest, PausingCancelsTheFingersOnTheScreen) {
  GameObject& canvas = GameObject::Create("canvas");
  RectTransform::Of(canvas);
  canvas.AddComponent<Canvas>();
  GameObject& area = GameObject::Create("area");
  area.transform().SetParent(&canvas.transform(), false);
  // As large as the screen, so both touches below land on it.
  RectTransform::Of(area).sizeDelta({1080, 1920});
  area.AddComponent<Image>();
  area.AddComponent<Pressable>();

  // This finger has a frame to begin, while the second one goes down in the same frame as the loss
  // of focus.
  InputInjector::TouchDown(1, {540, 960});
  game.Frame();
  InputInjector::TouchDown(2, {100, 100});
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  // Lifting in the same frame as the pause must not turn into a click; the touch is cancelled
  // instead.
  InputInjector::TouchUp(1, {540, 960});
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  // The second finger's cancelling is held back so that its beginning can be seen first.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began) << "a finger shows that it began";
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 2) << "a paused game's touches wait with it";
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  game.Frame();
  // The touches move on again after the resume: the first finger is gone and the second reports
  // its cancelling.
  game.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  game.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // The first "up" belongs to the finger cancelled by the pause, the second to the one whose
  // cancelling came after the resume.
  EXPECT_EQ(heard, (Heard{"pause", "up", "resume", "up"})) << "a cancelled touch never clicks";
}

// What the player does to the window of a paused game is not the game's: it comes back to
// nothing pressed.
TEST_F(SdlEventsTest, APausedGameHearsNoInputUntilItComesBack) {
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  game.Frame();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_g;
  Push(key);
  PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  // The key and the finger arrive while the game is already paused, unlike the touches in the test
  // above.
  game.Frame();
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  game.Frame();
  // A second frame gives input that was merely held back the time to show itself.
  game.Frame();
  EXPECT_EQ(heard, (Heard{"pause", "resume"}));
  // Asks for the key being held, not just newly pressed, so a press taken in during the pause
  // would be noticed.
  EXPECT_FALSE(Input::GetKey(KeyCode::G));
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace engine
