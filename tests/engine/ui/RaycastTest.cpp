/*
 * Asks the event system which graphics lie under a screen point and checks both the set and its
 * order, topmost first. The tests build a small hierarchy, change one property that may hide a
 * graphic from the pointer, and compare the names found. No frame is run anywhere here, so a
 * raycast has to reflect the hierarchy as it stands at the call. The last test looks at the values
 * that nested canvas groups pass down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

// The default box is centred on its parent, so images made without an offset on a canvas all
// overlap at the screen centre, where most raycasts are aimed.
GameObject& MakeImage(GameObject& parent, const std::string& name, Vector2 offset = {0, 0},
                      Vector2 size = {400, 400}) {
  GameObject& object = MakeBox(parent, name, offset, size);
  object.AddComponent<Image>();
  return object;
}

std::vector<std::string> NamesUnder(Vector2 point) {
  std::vector<std::string> names;
  for (const RaycastResult& result : EventSystem::current().RaycastAll(point))
    names.push_back(result.gameObject->name());
  return names;
}

class RaycastTest : public ::testing::Test {
 protected:
  testing::TestEngine game;
  const Vector2 centre{540, 960};
};

// Drawing order is parent before child and earlier sibling before later: back, panel, first child,
// second child, front. The hits are that list reversed. "elsewhere" covers x 890 to 990 and so
// misses the centre.
TEST_F(RaycastTest, TopmostFirstLaterSiblingsAndChildrenOnTop) {
  GameObject& canvas = MakeCanvas();
  GameObject& back = MakeImage(canvas, "back", {0, 0}, {1080, 1920});
  GameObject& panel = MakeImage(back, "panel");
  MakeImage(panel, "first child");
  MakeImage(panel, "second child");
  MakeImage(canvas, "front");
  MakeImage(canvas, "elsewhere", {400, 700}, {100, 100});
  EXPECT_EQ(NamesUnder(centre),
            (std::vector<std::string>{"front", "second child", "first child", "panel", "back"}));
}

TEST_F(RaycastTest, OnlyEnabledRaycastTargetsOnActiveObjectsOutsideBlockingGroupsCount) {
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "target");
  MakeImage(canvas, "see-through").GetComponent<Image>()->raycastTarget(false);
  MakeImage(canvas, "inactive").SetActive(false);
  MakeImage(canvas, "disabled").GetComponent<Image>()->enabled(false);
  GameObject& ghosts = MakeImage(canvas, "ghost group");
  // Blocking is passed down: the child has no group of its own, yet it drops out along with the
  // group's own image.
  ghosts.AddComponent<CanvasGroup>().blocksRaycasts(false);
  MakeImage(ghosts, "ghost child");
  // Very low alpha is not the same as none; only a group at exactly 0 is left out, as the faded
  // cases below show.
  GameObject& faint = MakeImage(canvas, "faint group");
  faint.AddComponent<CanvasGroup>().alpha(0.01f);
  GameObject& label = MakeBox(canvas, "label", {0, 0}, {50, 50});
  label.AddComponent<Text>();

  EXPECT_EQ(NamesUnder(centre), (std::vector<std::string>{"label", "faint group", "target"}))
      << "a faint group still takes the pointer; one that does not block raycasts does not";
}

struct FadedCase {
  std::string label;
  float panelAlpha;
  float childAlpha;  // a group of the panel's child, 1 to leave it to the panel
  std::vector<std::string> hits;
};

// A panel faded out to nothing, whether above what the player taps or below it, takes no part;
// a group below it cannot bring it back, since what is drawn multiplies down.
TEST_F(RaycastTest, AGroupFadedOutCompletelyTakesNoPointer) {
  // The alphas multiply down the tree. In the first case 0 x 1 = 0 removes both panel and child;
  // in the second 0.2 remains and both are hit; in the third only the child reaches 0, so the
  // panel still takes the pointer.
  const std::vector<FadedCase> cases = {
      {"faded out, its child's group opaque", 0.0f, 1.0f, {"button below"}},
      {"fading in", 0.2f, 1.0f, {"panel child", "panel", "button below"}},
      {"open, its child's group faded out", 1.0f, 0.0f, {"panel", "button below"}},
  };
  for (const FadedCase& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, "button below");
    GameObject& panel = MakeImage(canvas, "panel");
    panel.AddComponent<CanvasGroup>().alpha(c.panelAlpha);
    MakeImage(panel, "panel child").AddComponent<CanvasGroup>().alpha(c.childAlpha);
    EXPECT_EQ(NamesUnder(centre), c.hits);
    // The canvases stay alive until the test ends, so without this the next case would also hit
    // the images of this one.
    canvas.SetActive(false);
  }
}

// The overlay is made first, so only its sorting order of 5 can put it on top. The other two
// canvases share the default order, and there the later one wins.
TEST_F(RaycastTest, HigherSortingOrderCanvasesLieOnTopOfLaterOnes) {
  GameObject& overlay = MakeCanvas("overlay");
  overlay.GetComponent<Canvas>()->sortingOrder(5);
  MakeImage(overlay, "popup");
  MakeImage(MakeCanvas("hud"), "hud image");
  MakeImage(MakeCanvas("late hud"), "late image");
  EXPECT_EQ(NamesUnder(centre), (std::vector<std::string>{"popup", "late image", "hud image"}));

  overlay.GetComponent<Canvas>()->enabled(false);
  EXPECT_EQ(NamesUnder(centre), (std::vector<std::string>{"late image", "hud image"}));
}

TEST_F(RaycastTest, AGraphicOnNoCanvasIsNeverHit) {
  MakeImage(GameObject::Create("not a canvas"), "loose");
  MakeCanvas();
  // Probing both the screen corner and the centre keeps the result from depending on where the
  // loose image happens to lie.
  EXPECT_TRUE(NamesUnder({0, 0}).empty());
  EXPECT_TRUE(NamesUnder(centre).empty());
}

TEST_F(RaycastTest, TheBufferIsEmptiedFirst) {
  MakeImage(MakeCanvas(), "only");
  PointerEventData pointer;
  pointer.position = centre;
  std::vector<RaycastResult> results;
  EventSystem::current().RaycastAll(pointer, results);
  // The second call reuses the filled vector; if results were appended, the size would be 2.
  EventSystem::current().RaycastAll(pointer, results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.front().gameObject->name(), "only");
}

TEST(CanvasGroupTest, AlphaMultipliesDownAndAnyGroupCanForbidInteraction) {
  testing::TestEngine game;
  GameObject& canvas = MakeCanvas();
  GameObject& hud = MakeBox(canvas, "hud", {0, 0}, {100, 100});
  GameObject& panel = MakeBox(hud, "panel", {0, 0}, {100, 100});
  GameObject& icon = MakeBox(panel, "icon", {0, 0}, {10, 10});
  hud.AddComponent<CanvasGroup>().alpha(0.5f);
  CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
  panelGroup.alpha(0.4f);
  icon.AddComponent<CanvasGroup>().alpha(2.0f);

  // 0.5 x 0.4 x 1 = 0.2. Without the limit on the icon's own alpha of 2 the product would be 0.4.
  EXPECT_FLOAT_EQ(CanvasGroup::Inherited(icon).alpha, 0.2f) << "an alpha above 1 counts as 1";
  EXPECT_FLOAT_EQ(CanvasGroup::Inherited(hud).alpha, 0.5f);
  EXPECT_FLOAT_EQ(CanvasGroup::Inherited(canvas).alpha, 1.0f);
  EXPECT_TRUE(CanvasGroup::Inherited(icon).interactable);

  panelGroup.interactable(false);
  EXPECT_FALSE(CanvasGroup::Inherited(icon).interactable);
  // The ban applies to the panel and what lies under it, not to its parent.
  EXPECT_TRUE(CanvasGroup::Inherited(hud).interactable);

  // Disabling the group takes back both of its effects at once: the factor 0.4 drops out, leaving
  // 0.5 x 1, and the ban on interaction is lifted.
  panelGroup.enabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::Inherited(icon).alpha, 0.5f) << "a disabled group has no say";
  EXPECT_TRUE(CanvasGroup::Inherited(icon).interactable);
}

}  // namespace
}  // namespace engine::ui_test
