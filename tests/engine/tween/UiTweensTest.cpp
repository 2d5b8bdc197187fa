/*
 * Runs fade, tint and slide tweens against real UI components for a counted number of frames and
 * compares the resulting colour, alpha or position, where 30 frames make up the half second that
 * each tween lasts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class UiTweensTest : public ::testing::Test {
 protected:
  testing::TestEngine game;
  GameObject& object = GameObject::Create("icon");
  Image& image = object.AddComponent<Image>();
};

TEST_F(UiTweensTest, AFadeMovesOnlyTheAlphaAndATintTheWholeColour) {
  image.color({0.2f, 0.4f, 0.6f, 0.0f});
  // Linear easing makes the halfway value predictable: 15 of 30 frames take alpha from 0 to 0.5.
  // Red is compared exactly because a fade must not write the other channels at all.
  Tweens::Fade(image, 1.0f, 0.5f).SetEase(Ease::Linear);
  game.RunFrames(15);
  EXPECT_NEAR(image.color().a, 0.5f, 1e-4f);
  EXPECT_EQ(image.color().r, 0.2f);
  game.RunFrames(15);
  EXPECT_EQ(image.color(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
  Tweens::Tint(image, {1.0f, 0.0f, 0.0f, 0.5f}, 0.5f);
  game.RunFrames(30);
  EXPECT_EQ(image.color(), (Color{1.0f, 0.0f, 0.0f, 0.5f}));
}

TEST_F(UiTweensTest, CanvasGroupsFadeAndRectsSlideToTheirAnchoredPosition) {
  CanvasGroup& group = object.AddComponent<CanvasGroup>();
  RectTransform& rect = RectTransform::Of(object);
  rect.anchoredPosition({-50.0f, 0.0f});
  Tweens::Fade(group, 0.0f, 0.5f).SetUpdate(true);
  Tweens::AnchorPos(rect, {0.0f, 20.0f}, 0.5f);
  game.RunFrames(30);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_TRUE(ApproximatelyEqual(rect.anchoredPosition(), Vector2(0.0f, 20.0f)));
}

TEST_F(UiTweensTest, AFadeIsBoundToItsGraphic) {
  Tween fade = Tweens::Fade(image, 1.0f, 0.5f);
  game.RunFrames(5);
  // The fade would run for 30 frames, so being inactive by frame 7 can only come from the loss of
  // its target.
  Destroy(image);
  game.RunFrames(2);
  EXPECT_FALSE(fade.IsActive()) << "gone with the image, long before its end";
}

}  // namespace
}  // namespace engine
