/*
 * Drives a UIIndicator against a real camera and canvas and checks where its marker lands and how
 * its panel fades. The fixture authors canvas, panel and marker from JSON; each test creates a
 * target in the world, hands it to the indicator, and compares the marker's position with the
 * camera's own projection or with hand-worked pixels. Some tests call PositionateIndicator
 * directly for an immediate placement, while others run game time so that fixed steps do the
 * tracking. Placement and fading are checked separately because they run on different clocks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIIndicator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

constexpr float kMarkerWidth = 100.0f;
constexpr float kMarkerHeight = 60.0f;
constexpr float kDepth = 20.0f;  // of the targets in front of or behind the camera

using engine::testing::ScreenSize;

// An overlay canvas in screen pixels holding the indicator's panel and its 100 x 60 marker,
// and the main camera at the origin looking along +z.
class UIIndicatorTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the engine, camera and offset
  // already exist when the document is built. The width is a parameter so that a derived fixture
  // can ask for an odd one.
  explicit UIIndicatorTest(int screenWidth = 1080) : screen(screenWidth, 1920) {
    camera.gameObject().tag("MainCamera");
    // References are resolved by "id", while the lookups below go by "name", so panel and marker
    // carry both. The panel starts at alpha 0, which lets a test tell a fade that ran from one
    // that never started.
    const nlohmann::json document = {
        {"objects",
         {{{"id", "canvas"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}},
          {{"id", "panel"},
           {"name", "panel"},
           {"parent", "canvas"},
           {"components",
            {{{"type", "RectTransform"}},
             {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.0}}}},
             {{"type", "UIIndicator"},
              {"fields", {{"_indicator", {{"ref", "marker"}}}, {"_offset", offset}}}}}}},
          {{"id", "marker"},
           {"name", "marker"},
           {"parent", "panel"},
           {"components",
            {{{"type", "RectTransform"},
              {"fields", {{"sizeDelta", {kMarkerWidth, kMarkerHeight}}}}},
             {{"type", "Image"}}}}}}}};
    engine::GameObject* canvas =
        engine::Instantiate(std::make_shared<const engine::Template>("indicator.json", document));
    engine::Transform& panel = *canvas->transform().Find("panel");
    indicator = panel.gameObject().GetComponent<UIIndicator>();
    group = panel.gameObject().GetComponent<engine::CanvasGroup>();
    marker = panel.Find("marker");
  }

  // The world point at `depth` along the view that projects to screen x `pixelX` (y at the
  // centre), found through the camera itself: projection is linear across a plane of depth.
  engine::Vector3 PointProjectedTo(float pixelX, float depth) const {
    // Two samples one world unit apart give the line's origin and slope. With the centre at 540,
    // pixel 1090 becomes x = 550 / perUnit. The slope keeps its sign, so the same formula serves a
    // negative depth, behind the camera.
    const float atZero = camera.WorldToScreenPoint({0.0f, 0.0f, depth}).x;
    const float perUnit = camera.WorldToScreenPoint({1.0f, 0.0f, depth}).x - atZero;
    return {(pixelX - atZero) / perUnit, 0.0f, depth};
  }

  engine::Transform& MakeTarget(const engine::Vector3& position) {
    engine::Transform& target = engine::GameObject::Create("target").transform();
    target.position(position);
    return target;
  }

  engine::Vector3 markerPosition() const { return marker->position(); }

  // Added to the target's world position while tracking, not to the pixels: a target at y = 2 is
  // projected from y = 3.
  const std::vector<float> offset{0.0f, 1.0f, 0.0f};
  // Declared ahead of the engine so that the size is in place when the engine starts, and outlives
  // it on teardown.
  ScreenSize screen;
  engine::testing::TestEngine game;
  // Must stay after `game`, because creating an object needs a running engine.
  engine::Camera& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
  UIIndicator* indicator = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Transform* marker = nullptr;
};

// Allows a thousandth of a pixel for float projection in x and y; z is the depth in world units,
// not pixels.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(UIIndicatorTest, ATargetInViewGetsTheMarkerOnItsProjectionWithTheOffset) {
  engine::Transform& target = MakeTarget({1.0f, 2.0f, kDepth});
  indicator->ChangeIndicatorState(&target, true);
  indicator->PositionateIndicator();
  ExpectNear(markerPosition(), camera.WorldToScreenPoint({1.0f, 3.0f, kDepth}));
}

// Where the marker's centre goes for a target at a screen x (and y at the centre), in front of
// the camera or behind it, on a 1080 px wide screen.
struct PlacementCase {
  const char* name;
  // May lie outside 0 to 1080, for targets beyond an edge.
  float pixelX;
  bool behind;
  // In pixels with y running upwards, so 30 is at the bottom and 1890 at the top.
  engine::Vector2 expected;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the
// struct's raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

class UIIndicatorPlacementTest : public UIIndicatorTest,
                                 public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(UIIndicatorPlacementTest, TheWholeMarkerStaysOnScreen) {
  const PlacementCase& c = GetParam();
  const float depth = c.behind ? -kDepth : kDepth;
  // Lowers the target by the 1 unit that tracking adds back, so the projected point sits at
  // mid-height, y = 960.
  engine::Transform& target =
      MakeTarget(PointProjectedTo(c.pixelX, depth) - engine::Vector3(0, 1, 0));
  indicator->ChangeIndicatorState(&target, true);
  indicator->PositionateIndicator();
  // The marker keeps the signed depth as its z, so -20 is expected for a target behind the camera.
  ExpectNear(markerPosition(), {c.expected.x, c.expected.y, depth});
}

// The limits are half the 100 x 60 marker in from each edge: x from 50 to 1030, y from 30 to 1890.
// In front, only x is clamped here. Behind, the marker goes to a corner on the opposite side: 300
// is in the left half and gives bottom right, 800 gives top left, and exactly 540 counts as the
// right half.
INSTANTIATE_TEST_SUITE_P(
    Screen1080, UIIndicatorPlacementTest,
    ::testing::Values(
        PlacementCase{"TenPixelsBeyondTheRightEdge", 1090.0f, false, {1030.0f, 960.0f}},
        PlacementCase{"TenPixelsBeyondTheLeftEdge", -10.0f, false, {50.0f, 960.0f}},
        PlacementCase{"JustInsideTheMargin", 51.0f, false, {51.0f, 960.0f}},
        PlacementCase{"BehindInTheLeftHalf", 300.0f, true, {1030.0f, 30.0f}},
        PlacementCase{"BehindInTheRightHalf", 800.0f, true, {50.0f, 1890.0f}},
        PlacementCase{"BehindAtTheMiddle", 540.0f, true, {50.0f, 1890.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

class UIIndicatorOddScreenTest : public UIIndicatorTest {
 protected:
  UIIndicatorOddScreenTest() : UIIndicatorTest(1081) {}
};

// On 1081 px the whole half is 540, and the right-hand stop moves to 1081 - 50 = 1031. Height is
// irrelevant to these corners, so the targets are not lowered by the offset.
TEST_F(UIIndicatorOddScreenTest, BehindTheCameraTheScreenSplitsAtTheWholePixelHalf) {
  // 540.3 is left of the true middle (540.5) yet counts as the right half.
  const std::pair<float, engine::Vector2> cases[] = {{539.7f, {1031.0f, 30.0f}},
                                                     {540.3f, {50.0f, 1890.0f}}};
  for (const auto& [pixelX, expected] : cases) {
    engine::Transform& target = MakeTarget(PointProjectedTo(pixelX, -kDepth));
    indicator->ChangeIndicatorState(&target, true);
    indicator->PositionateIndicator();
    EXPECT_NEAR(markerPosition().x, expected.x, 1e-3f) << "at " << pixelX;
    EXPECT_NEAR(markerPosition().y, expected.y, 1e-3f) << "at " << pixelX;
  }
}

TEST_F(UIIndicatorTest, TrackingFollowsEachFixedStepAndStoppingFreezesTheMarker) {
  // y = -1 plus the offset of 1 puts the tracked point on the camera's axis, hence the exact
  // screen centre below.
  engine::Transform& target = MakeTarget({0.0f, -1.0f, kDepth});
  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  ExpectNear(markerPosition(), {540.0f, 960.0f, kDepth});

  target.position({2.0f, -1.0f, kDepth});
  game.RunFor(0.05);
  ExpectNear(markerPosition(), camera.WorldToScreenPoint({2.0f, 0.0f, kDepth}));

  indicator->ChangeIndicatorState(&target, false);
  const engine::Vector3 frozen = markerPosition();
  target.position({-3.0f, -1.0f, kDepth});
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(markerPosition(), frozen);

  // Stopping an indicator that is already stopped must neither restart a fade nor move the marker.
  indicator->ChangeIndicatorState(&target, false);
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(markerPosition(), frozen);
}

// The fade ignores the time scale, but placement happens in fixed steps, which do not run at scale
// 0. Once the scale is 1 again, 0.05 s is enough for the marker to catch up.
TEST_F(UIIndicatorTest, AtTimeScaleZeroThePanelFadesInButTheMarkerWaitsForAFixedStep) {
  engine::Transform& target = MakeTarget({2.0f, -1.0f, kDepth});
  const engine::Vector3 before = markerPosition();
  engine::Time::timeScale(0.0f);
  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(markerPosition(), before);
  engine::Time::timeScale(1.0f);
  game.RunFor(0.05);
  ExpectNear(markerPosition(), camera.WorldToScreenPoint({2.0f, 0.0f, kDepth}));
}

TEST_F(UIIndicatorTest, ATargetDestroyedWhileTrackedLeavesTheMarkerWhereItWas) {
  engine::Transform& target = MakeTarget({2.0f, -1.0f, kDepth});
  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.05);
  // Read before the destruction, since `target` must not be used afterwards.
  const engine::Vector3 last = markerPosition();
  engine::Destroy(target.gameObject());
  game.RunFor(0.1);
  EXPECT_EQ(markerPosition(), last);
  // Losing the target does not switch tracking off; the flag stays set until the state is changed.
  EXPECT_TRUE(indicator->needToUpdatePosition);
}

// Positionate projects the target's own position, y = 2 rather than 3, and leaves both the
// tracking flag and the panel's alpha alone. Moving the target afterwards shows that nothing
// follows it.
TEST_F(UIIndicatorTest, PositionateIsAOneShotPlacementWithoutTheOffset) {
  engine::Transform& target = MakeTarget({1.0f, 2.0f, kDepth});
  indicator->Positionate(&target);
  ExpectNear(markerPosition(), camera.WorldToScreenPoint({1.0f, 2.0f, kDepth}));
  EXPECT_FALSE(indicator->needToUpdatePosition);
  target.position({-1.0f, 2.0f, kDepth});
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  ExpectNear(markerPosition(), camera.WorldToScreenPoint({1.0f, 2.0f, kDepth}));
}

TEST_F(UIIndicatorTest, WithoutAMainCameraTrackingSaysSoAndPlacesNothing) {
  engine::testing::LogCapture log;
  // The camera still exists; without the tag it is no longer found as the main one.
  camera.gameObject().tag("Untagged");
  engine::Transform& target = MakeTarget({1.0f, 2.0f, kDepth});
  const engine::Vector3 before = markerPosition();
  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.1);
  // Comparing the whole list demands exactly one message over the 0.1 s of tracking, so a repeated
  // report would fail too.
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "UI INDICATOR ERROR -> there is no main camera to project with"});
  EXPECT_EQ(markerPosition(), before);
}

}  // namespace
}  // namespace game
