/*
 * Checks how anchors, pivot, size and canvas scale turn into rectangles and screen positions. Two
 * tables of cases cover the arithmetic, one on a plain canvas and one on a canvas scaled to a
 * reference resolution; the remaining tests change something after the element is made and look at
 * what follows. Most results are read straight after a change, with no frame in between. A new
 * screen resolution is the exception: that test runs a frame before it looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

// On a 1080 x 1920 canvas without a scaler, where layout units are screen pixels.
struct LayoutCase {
  std::string name;
  Layout layout;
  // Its origin is the pivot, so x and y are minus the pivot times the size: a 100 x 50 element
  // with a central pivot starts at (-50, -25).
  Rect rect;               // layout units, from the pivot
  Vector2 screenPosition;  // of the pivot
  Vector2 lowerLeftCorner;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  testing::TestEngine game;
};

TEST_P(LayoutTest, AnchorsPivotAndSizeGiveTheRectAndItsPlaceOnScreen) {
  const LayoutCase& expected = GetParam();
  GameObject& element = MakeElement(MakeCanvas(), "element", expected.layout);
  const RectTransform& rect = *element.GetComponent<RectTransform>();
  EXPECT_TRUE(Near(rect.rect(), expected.rect));
  EXPECT_TRUE(Near(ScreenPosition(element), expected.screenPosition));
  EXPECT_TRUE(Near(Vector2(rect.GetWorldCorners()[0]), expected.lowerLeftCorner));
  // Reading the anchored position back must give the value that was put in, whatever the anchors
  // and the pivot are.
  EXPECT_TRUE(Near(rect.anchoredPosition(), expected.layout.anchoredPosition));
}

// Size is the anchor span times the parent's size plus sizeDelta, so a negative sizeDelta on a
// stretched axis makes margins. The bar is 1080 - 40 = 1040 wide, and with its pivot at x = 540
// its left edge is at 540 - 520 = 20. The last case spans 0.8 x 1080 = 864 by 0.6 x 1920 = 1152;
// its pivot is the upper-left corner, at (0.1 x 1080, 0.8 x 1920) = (108, 1536). Anchors and pivot
// that a case leaves out are central.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest,
                         ::testing::Values(LayoutCase{"CentredOnTheScreen",
                                                      {.sizeDelta = {100, 50}},
                                                      {-50, -25, 100, 50},
                                                      {540, 960},
                                                      {490, 935}},
                                           LayoutCase{"HungFromTheUpperRightCorner",
                                                      {.anchorMin = {1, 1},
                                                       .anchorMax = {1, 1},
                                                       .pivot = {1, 1},
                                                       .anchoredPosition = {-10, -20},
                                                       .sizeDelta = {200, 100}},
                                                      {-200, -100, 200, 100},
                                                      {1070, 1900},
                                                      {870, 1800}},
                                           LayoutCase{"PivotInTheLowerLeftCorner",
                                                      {.anchorMin = {0, 0},
                                                       .anchorMax = {0, 0},
                                                       .pivot = {0, 0},
                                                       .anchoredPosition = {15, 25},
                                                       .sizeDelta = {60, 60}},
                                                      {0, 0, 60, 60},
                                                      {15, 25},
                                                      {15, 25}},
                                           LayoutCase{"BarStretchedAlongTheBottomWithMargins",
                                                      {.anchorMin = {0, 0},
                                                       .anchorMax = {1, 0},
                                                       .pivot = {0.5f, 0},
                                                       .anchoredPosition = {0, 30},
                                                       .sizeDelta = {-40, 120}},
                                                      {-520, 0, 1040, 120},
                                                      {540, 30},
                                                      {20, 30}},
                                           LayoutCase{"StretchedBothWaysPivotUpperLeft",
                                                      {.anchorMin = {0.1f, 0.2f},
                                                       .anchorMax = {0.9f, 0.8f},
                                                       .pivot = {0, 1},
                                                       .sizeDelta = {0, 0}},
                                                      {0, -1152, 864, 1152},
                                                      {108, 1536},
                                                      {108, 384}}),
                         [](const auto& info) { return info.param.name; });

// An element hung 10 units in from the upper-right corner, 100 x 50, on a scaled canvas.
struct ScalerCase {
  std::string name;
  int width;
  int height;
  // 0 follows the width, 1 follows the height, and values between blend the two.
  float match;
  float scaleFactor;
  Vector2 screenPosition;
  // In whole screen pixels, unlike rect(), which stays in layout units.
  Rect pixels;  // PixelAdjustedRect
};

class ScalerTest : public ::testing::TestWithParam<ScalerCase> {
 protected:
  testing::TestEngine game;
};

TEST_P(ScalerTest, LayoutUnitsFollowTheReferenceResolution) {
  const ScalerCase& expected = GetParam();
  // The size is set before the canvas is made, because this test runs no frame that would pick up
  // a later change.
  ScreenSize screen(expected.width, expected.height);
  GameObject& canvas = MakeScaledCanvas(expected.match);
  GameObject& element = MakeElement(canvas, "corner",
                                    {.anchorMin = {1, 1},
                                     .anchorMax = {1, 1},
                                     .pivot = {1, 1},
                                     .anchoredPosition = {-10, -10},
                                     .sizeDelta = {100, 50}});
  EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), expected.scaleFactor, 1e-4f);
  EXPECT_TRUE(Near(ScreenPosition(element), expected.screenPosition));
  EXPECT_TRUE(Near(element.GetComponent<RectTransform>()->PixelAdjustedRect(), expected.pixels));
  EXPECT_TRUE(Near(element.GetComponent<RectTransform>()->rect().size(), {100, 50}))
      << "the rect stays in layout units";
}

// The reference is 1080 x 1920. In landscape the width ratio is 1920 / 1080 = 1.7778 and the
// height ratio 1080 / 1920 = 0.5625. Halfway gives 1.0 because the blend is geometric, the root of
// 1.7778 x 0.5625; a plain average would give about 1.17. Matching the width, the 10 unit margin
// becomes 17.778 pixels, so the corner lies at x = 1902.222. The element is 177.78 pixels wide and
// starts at 1724.444, which comes out as 1724 and 178 in whole pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerTest,
    ::testing::Values(
        ScalerCase{"Reference", 1080, 1920, 0.0f, 1.0f, {1070, 1910}, {970, 1860, 100, 50}},
        ScalerCase{"HalfSizePhone", 540, 960, 0.0f, 0.5f, {535, 955}, {485, 930, 50, 25}},
        ScalerCase{"HalfSizePhoneByHeight", 540, 960, 1.0f, 0.5f, {535, 955}, {485, 930, 50, 25}},
        ScalerCase{"LandscapeMatchingWidth",
                   1920,
                   1080,
                   0.0f,
                   1.7778f,
                   {1902.222f, 1062.222f},
                   {1724, 973, 178, 89}},
        ScalerCase{"LandscapeMatchingHeight",
                   1920,
                   1080,
                   1.0f,
                   0.5625f,
                   {1914.375f, 1074.375f},
                   {1858, 1046, 56, 28}},
        ScalerCase{
            "LandscapeHalfway", 1920, 1080, 0.5f, 1.0f, {1910, 1070}, {1810, 1020, 100, 50}}),
    [](const auto& info) { return info.param.name; });

class RectTransformTest : public ::testing::Test {
 protected:
  testing::TestEngine game;
};

TEST_F(RectTransformTest, ANewScreenSizeLaysTheCanvasOutAgainAtTheNextFrame) {
  ScreenSize screen(1080, 1920);
  GameObject& canvas = MakeScaledCanvas(0.0f);
  GameObject& corner =
      MakeElement(canvas, "corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
  // Half the width halves the scale factor, and the canvas stays 1080 units wide in layout terms.
  // The corner element has no offset from its anchor, so it has to land exactly on the new screen
  // corner, (540, 960).
  Screen::SetResolution(540, 960);
  game.Frame();
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 0.5f);
  EXPECT_TRUE(Near(ScreenPosition(corner), {540, 960}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  ScreenSize screen(540, 960);
  GameObject& mark = MakeBox(MakeScaledCanvas(0.0f), "aim mark", {0, 0}, {80, 80});
  RectTransform& rect = *mark.GetComponent<RectTransform>();

  // The screen centre is (270, 480) here, so the mark moves by (30, 20) pixels, which is (60, 40)
  // units at scale 0.5. The way back is the same sum reversed: (10, -10) units are (5, -5) pixels,
  // giving (275, 475).
  mark.transform().position({300, 500, 0});
  EXPECT_TRUE(Near(rect.anchoredPosition(), {60, 40})) << "layout units are half a pixel here";

  rect.anchoredPosition({10, -10});
  EXPECT_TRUE(Near(ScreenPosition(mark), {275, 475}));
}

TEST_F(RectTransformTest, ResizingAParentMovesWhatHangsOnItsEdges) {
  GameObject& panel = MakeBox(MakeCanvas(), "panel", {0, 0}, {400, 200});
  GameObject& badge =
      MakeElement(panel, "badge", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}});
  GameObject& fill =
      MakeElement(panel, "fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  EXPECT_TRUE(Near(ScreenPosition(badge), {740, 1060}));

  // The panel grows about its central pivot, so its upper-right corner moves from (740, 1060) to
  // (540 + 300, 960 + 150) = (840, 1110). The badge follows because its anchor moved, not its own
  // offset, and the stretched fill takes on the panel's new size.
  panel.GetComponent<RectTransform>()->sizeDelta({600, 300});
  EXPECT_TRUE(Near(ScreenPosition(badge), {840, 1110})) << "at once, before any frame";
  EXPECT_TRUE(Near(badge.GetComponent<RectTransform>()->anchoredPosition(), {0, 0}));
  EXPECT_TRUE(Near(fill.GetComponent<RectTransform>()->rect().size(), {600, 300}));
}

TEST_F(RectTransformTest, AnElementKeepsItsAnchoredPositionUnderANewParent) {
  GameObject& canvas = MakeCanvas();
  GameObject& left = MakeBox(canvas, "left", {-300, 0}, {200, 200});
  GameObject& right = MakeBox(canvas, "right", {300, 0}, {200, 200});
  GameObject& icon = MakeBox(left, "icon", {10, 20}, {50, 50});
  EXPECT_TRUE(Near(ScreenPosition(icon), {250, 980}));

  // The offset from the anchor is kept, not the place on screen: the parent's centre goes from x =
  // 240 to x = 840, and the icon moves the same 600 pixels, from 250 to 850.
  icon.transform().SetParent(&right.transform());
  EXPECT_TRUE(Near(icon.GetComponent<RectTransform>()->anchoredPosition(), {10, 20}));
  EXPECT_TRUE(Near(ScreenPosition(icon), {850, 980}));
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTheElementThroughItsScale) {
  GameObject& pad = MakeBox(MakeCanvas(), "pad", {0, 0}, {200, 100});
  RectTransform& rect = *pad.GetComponent<RectTransform>();
  Vector2 local;
  // Local points count from the pivot, here the centre at (540, 960), so the upper-right corner
  // maps to (100, 50).
  ASSERT_TRUE(rect.ScreenPointToLocalPoint({640, 1010}, local));
  EXPECT_TRUE(Near(local, {100, 50}));
  EXPECT_TRUE(rect.ContainsScreenPoint({640, 1010})) << "the edge belongs to the element";

  // Doubling the scale halves the local distance, so the same screen point is now (50, 25). The
  // element covers x 340 to 740 on screen, and the two points on either side of 740 pin down that
  // edge.
  pad.transform().localScale({2, 2, 1});
  ASSERT_TRUE(rect.ScreenPointToLocalPoint({640, 1010}, local));
  EXPECT_TRUE(Near(local, {50, 25}));
  EXPECT_TRUE(rect.ContainsScreenPoint({739, 960}));
  EXPECT_FALSE(rect.ContainsScreenPoint({741, 960}));

  // Turned a quarter about the vertical axis, the element's plane runs along the line of sight, so
  // a screen point has no single matching local point. The call reports this through its return
  // value, which has to be checked before the output is used.
  pad.transform().localEulerAngles({0, 90, 0});
  EXPECT_FALSE(rect.ScreenPointToLocalPoint({640, 1010}, local)) << "turned edge-on";
}

}  // namespace
}  // namespace engine::ui_test
