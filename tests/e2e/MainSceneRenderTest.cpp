/*
 * Draws the real game into an offscreen view and judges the picture by its pixels, first in the
 * main menu and then after a tap has started a run. Element rectangles come from the live layout,
 * so the checks follow the elements, and colours are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/support/SceneObjects.h"

namespace korvandel {
namespace {

using engine::testing::Near;
using engine::testing::Rgb;

// The real game drawn without a display, waiting in its main menu.
class MainSceneRenderTest : public ::testing::Test {
 protected:
  // The view member is built before this body runs. If it is not ready the constructor only
  // returns, so each test must assert ready() before it touches the scene.
  MainSceneRenderTest() {
    if (!view.ready()) return;
    EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
    view.Frames(150);  // the boot scene's delay and the screen fader's clearing
  }
  engine::Rect RectOf(const char* name) {
    return engine::RectTransform::Of(engine::testing::Named(name)).PixelAdjustedRect();
  }
  // How many pixels inside `rect` are near `color`.
  int Count(const engine::Rect& rect, const Rgb& color) {
    // Both edges are cut to whole pixels and the far one is left out: x = 10.6 with width 5 covers
    // columns 10 to 14.
    int count = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x)
        count += Near(view.At(x, y), color, 24);
    return count;
  }

  engine::testing::OffscreenView view{KORVANDEL_CONTENT_DIR, 540, 960};
};

TEST_F(MainSceneRenderTest, TheMenuSitsWhereItsLayoutPutsItOverTheRoadAndTheSky) {
  ASSERT_TRUE(view.ready()) << view.error();
  const engine::Rect play = RectOf("PlayButton");
  EXPECT_GT(play.width, 100.0f);
  EXPECT_TRUE(Near(view.At(static_cast<int>(play.x + 8), static_cast<int>(play.center().y)),
                   {0x27, 0xAE, 0x60}, 6))
      << "the play button's green at its left edge";
  EXPECT_GT(Count(RectOf("PlayLabel"), {255, 255, 255}), 200) << "the label's glyphs";
  EXPECT_GT(Count(RectOf("MoneyCount"), {0xFF, 0xD5, 0x4F}), 50) << "the money in its gold";
  EXPECT_GT(Count(RectOf("Title"), {255, 255, 255}), 1000);

  // Rows count from the bottom, so height - 3 lies near the top edge and 3 near the bottom one.
  const Rgb sky = view.At(engine::Screen::width() / 2, engine::Screen::height() - 3);
  EXPECT_GT(sky[2], sky[0] + 30) << "blue sky at the top";
  const Rgb road = view.At(engine::Screen::width() / 2, 3);
  EXPECT_LT(std::abs(road[0] - road[2]), 30) << "grey road at the bottom";
  EXPECT_LT(road[0], 160);
}

TEST_F(MainSceneRenderTest, StartingARunTakesTheMenuAwayAndDrawsTheHud) {
  ASSERT_TRUE(view.ready()) << view.error();
  // The rectangle is taken while the menu is up, so the same pixels are counted before and after
  // the tap. The first count shows that the green was there to lose.
  const engine::Rect play = RectOf("PlayButton");
  const Rgb green{0x27, 0xAE, 0x60};
  EXPECT_GT(Count(play, green), 1000);
  view.game().Tap(play.center());
  view.Frames(120);
  EXPECT_EQ(Count(play, green), 0) << "the play button is gone";
  EXPECT_GT(Count(RectOf("MoneyCount"), {0xFF, 0xD5, 0x4F}), 50) << "the HUD stays";
}

}  // namespace
}  // namespace korvandel
