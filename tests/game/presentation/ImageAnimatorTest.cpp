/*
 * Checks a slide-in that puts an interface element 50 units off towards one edge and brings it
 * back within half a second. The element sits under a canvas, and the animator on a separate
 * object that points to it. Waking the animator, or calling FadeInPlace(), makes the jump at once,
 * before any frame, and the frames that follow carry out the slide. Positions are read as
 * anchoredPosition and compared with kStart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ImageAnimator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

const engine::Vector2 kStart{10.0f, 20.0f};

class ImageAnimatorTest : public ::testing::Test {
 protected:
  ImageAnimatorTest() {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::RectTransform::Of(canvas);
    canvas.AddComponent<engine::Canvas>();
    // Passing false keeps the element's local values as they are, and does not recompute them to
    // hold its place in the world.
    element.transform().SetParent(&canvas.transform(), false);
    element.AddComponent<engine::RectTransform>().anchoredPosition(kStart);
  }

  // The animator lives on its own object, woken only once its fields are set, as a scene
  // load does it.
  ImageAnimator& MakeAnimator(ImageAnimator::Edge edge, bool onEnabled) {
    engine::GameObject& holder = engine::GameObject::Create("animator");
    // On an active object AddComponent would enable the animator at once, before its edge and
    // element were set.
    holder.SetActive(false);
    ImageAnimator& animator = holder.AddComponent<ImageAnimator>();
    // Each call adds another CanvasGroup to the shared element, so call this once per test.
    animator.imageResource = &element.AddComponent<engine::CanvasGroup>();
    animator.desiredEdge = edge;
    animator.onEnabled = onEnabled;
    holder.SetActive(true);
    return animator;
  }

  engine::Vector2 position() const {
    return element.GetComponent<engine::RectTransform>()->anchoredPosition();
  }

  engine::testing::TestEngine game;
  engine::GameObject& element = engine::GameObject::Create("element");
};

struct EdgeCase {
  ImageAnimator::Edge edge;
  engine::Vector2 jump;
};

// GoogleTest finds this by argument lookup and uses it to name the case in its output, in place of
// a dump of raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << "edge " << static_cast<int>(c.edge);
}

class ImageAnimatorEdgeTest : public ImageAnimatorTest,
                              public ::testing::WithParamInterface<EdgeCase> {};

// The two runs add up to 0.52 s, just past the end of the slide, so the last comparison can be
// exact.
TEST_P(ImageAnimatorEdgeTest, EnablingJumpsTowardsTheEdgeAndSlidesBackInHalfASecond) {
  MakeAnimator(GetParam().edge, true);
  EXPECT_EQ(position(), kStart + GetParam().jump);
  game.RunFor(0.25);
  const engine::Vector2 halfway = position();
  EXPECT_NE(halfway, kStart + GetParam().jump);
  EXPECT_NE(halfway, kStart);
  game.RunFor(0.27);
  EXPECT_EQ(position(), kStart);
}

INSTANTIATE_TEST_SUITE_P(Edges, ImageAnimatorEdgeTest,
                         ::testing::Values(EdgeCase{ImageAnimator::Edge::TOP, {0.0f, 50.0f}},
                                           EdgeCase{ImageAnimator::Edge::BOTTOM, {0.0f, -50.0f}},
                                           EdgeCase{ImageAnimator::Edge::RIGHT, {50.0f, 0.0f}},
                                           EdgeCase{ImageAnimator::Edge::LEFT, {-50.0f, 0.0f}}));

// The restart comes at 0.25 s. A further 0.3 s takes the clock to 0.55 s, when the first slide's
// time is over but the second has 0.2 s left, so x must still be short of 10. By 0.55 s after the
// restart the second is done too.
TEST_F(ImageAnimatorTest, ASecondSlideStartsBeyondTheIntermediatePositionAndStillEndsAtTheStart) {
  ImageAnimator& animator = MakeAnimator(ImageAnimator::Edge::LEFT, true);
  game.RunFor(0.25);
  const engine::Vector2 intermediate = position();
  animator.enabled(false);
  animator.enabled(true);
  EXPECT_EQ(position(), intermediate + engine::Vector2(-50.0f, 0.0f));
  game.RunFor(0.3);
  EXPECT_LT(position().x, kStart.x) << "the first slide's end does not end the second";
  game.RunFor(0.25);
  EXPECT_NEAR(position().x, kStart.x, 1e-4f);
  EXPECT_NEAR(position().y, kStart.y, 1e-4f);
}

// With onEnabled off, neither the waking in MakeAnimator() nor the later switch off and on may
// move the element.
TEST_F(ImageAnimatorTest, OnlyAnExplicitRequestSlidesWhenEnablingIsNotAsked) {
  ImageAnimator& animator = MakeAnimator(ImageAnimator::Edge::BOTTOM, false);
  animator.enabled(false);
  animator.enabled(true);
  EXPECT_EQ(position(), kStart);
  animator.FadeInPlace();
  EXPECT_EQ(position(), kStart + engine::Vector2(0.0f, -50.0f));
}

TEST_F(ImageAnimatorTest, TheSlideHoldsAtTimeScaleZero) {
  MakeAnimator(ImageAnimator::Edge::TOP, true);
  // Time stops after the jump has been made, so the element waits at (10, 70) and does not creep
  // back.
  engine::Time::timeScale(0.0f);
  game.RunFor(1.0);
  EXPECT_EQ(position(), kStart + engine::Vector2(0.0f, 50.0f));
}

// With imageResource left unset, both ways of starting a slide are tried: enabling and the direct
// call. Neither may log or fail.
TEST_F(ImageAnimatorTest, WithoutAnElementNothingHappens) {
  engine::testing::LogCapture log;
  engine::GameObject& holder = engine::GameObject::Create("animator");
  holder.SetActive(false);
  ImageAnimator& animator = holder.AddComponent<ImageAnimator>();
  animator.onEnabled = true;
  holder.SetActive(true);
  animator.FadeInPlace();
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace game
