/*
 * Places children of different sizes in a horizontal layout group and checks where their
 * lower-left corners end up on screen. The group sets positions when a frame runs, so each check
 * follows a call to Frame. From then on the offsets the children were made with no longer matter;
 * their sizes, sibling order and active state do.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

using Alignment = HorizontalLayoutGroup::Alignment;

// Drops the depth from the first world corner. World units equal screen pixels on this unscaled
// canvas, so the result can be compared with pixel positions directly.
Vector2 LowerLeft(const GameObject& element) {
  return Vector2(element.GetComponent<RectTransform>()->GetWorldCorners()[0]);
}

// A 300 x 100 group centred on an unscaled 1080 x 1920 canvas: its left edge is at x = 390 and
// its middle at y = 960, in screen pixels.
class HorizontalLayoutGroupTest : public ::testing::Test {
 protected:
  HorizontalLayoutGroup& MakeGroup(Alignment alignment) {
    HorizontalLayoutGroup& layout = group.AddComponent<HorizontalLayoutGroup>();
    layout.spacing = 10.0f;
    layout.childAlignment = alignment;
    return layout;
  }

  testing::TestEngine game;
  GameObject& group = MakeBox(MakeCanvas(), "group", {0, 0}, {300, 100});
};

struct AlignmentCase {
  std::string name;
  Alignment alignment;
  float firstLeftEdge;  // screen pixels
};

class HorizontalLayoutAlignmentTest : public HorizontalLayoutGroupTest,
                                      public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(HorizontalLayoutAlignmentTest, LinesUpTheChildrenInSiblingOrderCentredVertically) {
  MakeGroup(GetParam().alignment);
  // The far-off offsets show that the layout overrides them. Widths 40 and 60 with a gap of 10
  // take 110 of the 300 pixels, which leaves 190: the row starts at 390 on the left, 390 + 95 =
  // 485 centred and 390 + 190 = 580 on the right. The lower edges are 960 - 10 = 950 and 960 - 40
  // = 920.
  GameObject& narrow = MakeBox(group, "narrow", {-500, 300}, {40, 20});
  GameObject& wide = MakeBox(group, "wide", {500, -300}, {60, 80});
  game.Frame();
  const float left = GetParam().firstLeftEdge;
  EXPECT_TRUE(Near(LowerLeft(narrow), {left, 950}));
  EXPECT_TRUE(Near(LowerLeft(wide), {left + 50, 920}));
}

INSTANTIATE_TEST_SUITE_P(Alignments, HorizontalLayoutAlignmentTest,
                         ::testing::Values(AlignmentCase{"Left", Alignment::Left, 390},
                                           AlignmentCase{"Center", Alignment::Center, 485},
                                           AlignmentCase{"Right", Alignment::Right, 580}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HorizontalLayoutGroupTest, FollowsResizedAndSwitchedOffChildrenWhateverTheirPivot) {
  MakeGroup(Alignment::Left);
  GameObject& first = MakeElement(group, "first", {.pivot = {0, 1}, .sizeDelta = {40, 20}});
  GameObject& hidden = MakeBox(group, "hidden", {0, 0}, {70, 20});
  GameObject& last = MakeBox(group, "last", {0, 0}, {60, 20});
  hidden.SetActive(false);
  game.Frame();
  EXPECT_TRUE(Near(LowerLeft(first), {390, 950}));
  EXPECT_TRUE(Near(LowerLeft(last), {440, 950})) << "a switched-off child takes no room";

  // With the first child 100 wide the second starts at 390 + 100 + 10 = 500, and the last at 500 +
  // 70 + 10 = 580.
  first.GetComponent<RectTransform>()->sizeDelta({100, 20});
  hidden.SetActive(true);
  game.Frame();
  EXPECT_TRUE(Near(LowerLeft(hidden), {500, 950}));
  EXPECT_TRUE(Near(LowerLeft(last), {580, 950}));
}

}  // namespace
}  // namespace engine::ui_test
