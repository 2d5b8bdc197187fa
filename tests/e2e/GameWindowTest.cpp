#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/support/SceneObjects.h"

namespace korvandel {
namespace {

constexpr const char* kUnderXvfb = "KORVANDEL_UNDER_XVFB";

void PushMouse(Uint32 type, unsigned window, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.windowID = window;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.windowID = window;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The real game in a real X window, drawn with GL, as a player's desktop shows it.
class WindowUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv(kUnderXvfb)) GTEST_SKIP() << "run under Xvfb by GameWindowTest";
    ASSERT_TRUE(view.ready()) << view.error();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
    view.Frames(150);
  }

  // A left click in the middle of the named element, through SDL's queue as the mouse sends it.
  void Click(const char* element) {
    const engine::Vector2 at =
        engine::RectTransform::Of(engine::testing::Named(element)).PixelAdjustedRect().center();
    // SDL puts the mouse on window pixels from the top-left corner.
    const int x = static_cast<int>(at.x);
    const int y = engine::Screen::height() - static_cast<int>(at.y);
    PushMouse(SDL_MOUSEMOTION, view.window().id(), x, y);
    PushMouse(SDL_MOUSEBUTTONDOWN, view.window().id(), x, y);
    view.Frames(1);
    PushMouse(SDL_MOUSEBUTTONUP, view.window().id(), x, y);
    view.Frames(1);
  }
  // Whether the picture changes from one frame to the next, over a few frames.
  bool FramesChange() {
    view.Frames(1);
    std::vector<unsigned char> before = view.pixels();
    bool changed = false;
    for (int i = 0; i < 5; ++i) {
      view.Frames(1);
      changed |= view.pixels() != before;
      before = view.pixels();
    }
    return changed;
  }
  // Frames until the X server's word has come through; false if it never did.
  bool FramesUntil(const std::function<bool()>& happened) {
    for (int i = 0; i < 200 && !happened(); ++i) {
      view.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return happened();
  }
  void StartTheChase() {
    Click("PlayButton");
    view.Frames(90);
    ASSERT_TRUE(FramesChange()) << "the chase is on";
  }

  engine::testing::OffscreenView view{KORVANDEL_CONTENT_DIR, 540, 960, "x11"};
};

TEST_F(WindowUnderX, AMouseClickOnTheSettingsControlOpensTheSettingsPanel) {
  auto& panel = engine::testing::Get<engine::CanvasGroup>("SettingsPanel");
  ASSERT_EQ(panel.alpha(), 0.0f);
  Click("SettingsButton");
  view.Frames(60);
  EXPECT_EQ(panel.alpha(), 1.0f) << "the panel faded in";
}

// Another window takes the focus (as a click on another program would): the game stops where
// it is, its picture still, until its window has the focus again.
TEST_F(WindowUnderX, LosingTheFocusStopsTheGameUntilItComesBack) {
  StartTheChase();
  SDL_Window* game = SDL_GetWindowFromID(view.window().id());
  SDL_Window* other = SDL_CreateWindow("other", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
  ASSERT_TRUE(other) << SDL_GetError();
  ASSERT_EQ(SDL_SetWindowInputFocus(other), 0) << SDL_GetError();
  ASSERT_TRUE(FramesUntil([&] { return view.game().engine().applicationPaused(); }));
  const float x = engine::testing::Named("PlayerCar").transform().position().x;
  EXPECT_FALSE(FramesChange()) << "the picture stands still";
  EXPECT_EQ(engine::testing::Named("PlayerCar").transform().position().x, x);

  ASSERT_EQ(SDL_SetWindowInputFocus(game), 0) << SDL_GetError();
  ASSERT_TRUE(FramesUntil([&] { return !view.game().engine().applicationPaused(); }));
  EXPECT_TRUE(FramesChange()) << "the chase goes on";
  SDL_DestroyWindow(other);
}

// Esc puts the pause menu over a game that stands still; RESUME lets it go on.
TEST_F(WindowUnderX, EscapeStopsTheGameUnderThePauseMenu) {
  StartTheChase();
  engine::InputInjector::KeyDown(engine::KeyCode::Escape);
  view.Frames(1);
  engine::InputInjector::KeyUp(engine::KeyCode::Escape);
  view.Frames(1);
  ASSERT_TRUE(engine::testing::Named("PausePanel").activeInHierarchy());
  EXPECT_FALSE(FramesChange()) << "the picture stands still under the menu";
  Click("ResumeButton");
  EXPECT_FALSE(engine::testing::Named("PausePanel").activeInHierarchy());
  EXPECT_TRUE(FramesChange()) << "the chase goes on";
}

// Runs the WindowUnderX test of that name in a process of its own on an X server of its own.
void RunUnderX(const std::string& test) {
  if (!testing::XvfbServer::Installed())
    GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
  const testing::XvfbServer server;
  ASSERT_FALSE(server.display().empty()) << server.error();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const testing::ProcessResult run =
      testing::RunProgram(self, {"--gtest_filter=WindowUnderX." + test},
                          {std::string(kUnderXvfb) + "=1", "DISPLAY=" + server.display(),
                           "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy",
                           "LSAN_OPTIONS=suppressions=" KORVANDEL_TEST_DATA_DIR "/lsan-x11.supp"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out << run.err;
}

TEST(GameWindowTest, ARealWindowUnderXvfbOpensAndAnswersTheMouse) {
  RunUnderX("AMouseClickOnTheSettingsControlOpensTheSettingsPanel");
}

TEST(GameWindowTest, AWindowThatLosesTheFocusPausesTheGame) {
  RunUnderX("LosingTheFocusStopsTheGameUntilItComesBack");
}

TEST(GameWindowTest, EscapeOpensThePauseMenuOverAStillGame) {
  RunUnderX("EscapeStopsTheGameUnderThePauseMenu");
}

}  // namespace
}  // namespace korvandel
