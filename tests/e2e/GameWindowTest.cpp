#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/e2e/Process.h"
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

// Runs only inside the X server the test below starts; elsewhere it has nothing to open.
TEST(WindowUnderX, AMouseClickOnTheSettingsControlOpensTheSettingsPanel) {
  if (!std::getenv(kUnderXvfb)) GTEST_SKIP() << "run under Xvfb by GameWindowTest";
  engine::testing::OffscreenView view(KORVANDEL_CONTENT_DIR, 540, 960, "x11");
  ASSERT_TRUE(view.ready()) << view.error();
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
  view.Frames(150);
  auto& panel = engine::testing::Get<engine::CanvasGroup>("SettingsPanel");
  ASSERT_EQ(panel.alpha(), 0.0f);
  const engine::Vector2 button = engine::RectTransform::Of(engine::testing::Named("SettingsButton"))
                                     .PixelAdjustedRect()
                                     .center();
  // SDL puts the mouse on window pixels from the top-left corner.
  const int x = static_cast<int>(button.x);
  const int y = engine::Screen::height() - static_cast<int>(button.y);
  PushMouse(SDL_MOUSEMOTION, view.window().id(), x, y);
  PushMouse(SDL_MOUSEBUTTONDOWN, view.window().id(), x, y);
  view.Frames(1);
  PushMouse(SDL_MOUSEBUTTONUP, view.window().id(), x, y);
  view.Frames(60);
  EXPECT_EQ(panel.alpha(), 1.0f) << "the panel faded in";
}

TEST(GameWindowTest, ARealWindowUnderXvfbOpensAndAnswersTheMouse) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const testing::ProcessResult run = testing::RunProgram(
      "xvfb-run",
      {"-a", "-s", "-screen 0 1024x1280x24", self,
       "--gtest_filter=WindowUnderX.AMouseClickOnTheSettingsControlOpensTheSettingsPanel"},
      {std::string(kUnderXvfb) + "=1", "SDL_AUDIODRIVER=dummy",
       "LSAN_OPTIONS=suppressions=" KORVANDEL_TEST_DATA_DIR "/lsan-x11.supp"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out << run.err;
}

}  // namespace
}  // namespace korvandel
