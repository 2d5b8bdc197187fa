/*
 * Checks how the render scale follows the frame time, using an engine whose frames all have one
 * chosen length. Make() builds the engine and the component, NextCheck() runs frames until the
 * component's next timed check is done, and the tests then read CurScale and the size requested
 * from Screen. Frames longer than 0.025 s lower the scale by 0.05, and frames shorter than 1/55 s
 * raise it by 0.05.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/FrameSettings.h"
#include "game/presentation/DynamicResolution.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::Screen;

// A 1080 × 2340 phone whose every frame takes `frameSeconds`.
class DynamicResolutionTest : public ::testing::Test {
 protected:
  // Screen is reached through static calls, so a requested size could outlast the fixture and
  // reach the next test.
  ~DynamicResolutionTest() override { Screen::RequestRenderResolution(0, 0); }

  DynamicResolution& Make(double frameSeconds, float delay = 0.0f) {
    // The old engine goes first. Assigning alone would build the new one while the old one still
    // existed. References returned by an earlier Make() are dead from here on.
    game.reset();
    game = std::make_unique<engine::testing::TestEngine>(
        engine::testing::TestEngineOptions{.frameSeconds = frameSeconds});
    const nlohmann::json document = {
        {"objects",
         {{{"id", "resolution"},
           {"components", {{{"type", "DynamicResolution"}, {"fields", {{"Delay", delay}}}}}}}}}};
    engine::GameObject* root =
        engine::Instantiate(std::make_shared<const engine::Template>("resolution", document));
    EXPECT_NE(root, nullptr);
    return *root->GetComponent<DynamicResolution>();
  }
  // The frames until the next check has run.
  void NextCheck(const DynamicResolution& resolution) {
    // Copied before the loop, because the check moves delayTime() half a second on. Compared with
    // the live value, the loop would chase a time it never reaches.
    const float due = resolution.delayTime();
    while (engine::Time::time() <= due) game->Frame();
  }
  std::vector<int> Requested() const { return {Screen::renderWidth(), Screen::renderHeight()}; }

  engine::testing::ScreenSize screen{1080, 2340};
  std::unique_ptr<engine::testing::TestEngine> game;
};

TEST_F(DynamicResolutionTest, SlowFramesStepTheScaleDownToJustUnderTheMinimum) {
  engine::FrameSettings::vSyncCount(1);
  DynamicResolution& resolution = Make(0.03);
  EXPECT_EQ(engine::FrameSettings::vSyncCount(), 0) << "no waiting for the display";
  EXPECT_EQ(engine::FrameSettings::targetFrameRate(), 60);
  EXPECT_EQ(resolution.mainRes(), engine::Vector2(1080, 2340));
  EXPECT_FLOAT_EQ(resolution.minFPSS(), 0.025f);
  // The tenth entry can say 0.5 because EXPECT_FLOAT_EQ allows four units in the last place; the
  // exact comparison further down pins the real value.
  const std::vector<float> expected = {0.95f, 0.9f, 0.85f, 0.8f, 0.75f,       0.7f,
                                       0.65f, 0.6f, 0.55f, 0.5f, 0.49999988f, 0.49999988f};
  std::vector<float> scales;
  std::vector<std::vector<int>> requests;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    NextCheck(resolution);
    scales.push_back(resolution.CurScale);
    requests.push_back(Requested());
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(scales[i], expected[i]);
  }
  // The size is the screen size times the scale, cut down to whole pixels: 1080 × 0.95 = 1026 and
  // 2340 × 0.95 = 2223. At 0.49999988 the products fall just short of 540 and 1170, which gives
  // 539 and 1169.
  EXPECT_EQ(requests[0], (std::vector<int>{1026, 2223}));
  EXPECT_EQ(requests[2], (std::vector<int>{917, 1988})) << "products just under 918 and 1989";
  // Stepped in single precision from 1, the tenth step lands just under 0.5, and there it
  // stays.
  EXPECT_EQ(scales[9], 0.49999988f);
  EXPECT_LT(scales[9], resolution.MinScale);
  EXPECT_EQ(requests.back(), (std::vector<int>{539, 1169}));
}

// A frame of 1/60 s is shorter than 1/55 s, so four checks climb from 0.8 to 1. The comparison is
// exact because a scale slightly below 1 could cost a pixel when the size is cut to whole numbers.
TEST_F(DynamicResolutionTest, FastFramesStepBackExactlyToFullScale) {
  DynamicResolution& resolution = Make(1.0 / 60.0);
  resolution.CurScale = 0.8f;
  for (int i = 0; i < 4; ++i) NextCheck(resolution);
  EXPECT_EQ(resolution.CurScale, 1.0f);
  EXPECT_EQ(Requested(), (std::vector<int>{1080, 2340}));
  NextCheck(resolution);
  EXPECT_EQ(resolution.CurScale, 1.0f) << "at full scale a fast frame changes nothing";
}

// Both limits are strict: a frame of exactly 0.025 s or 1/55 s moves the scale neither down nor
// up. Between them lies a band where it rests.
TEST_F(DynamicResolutionTest, FramesAtExactlyTheLimitsChangeNothing) {
  for (double frame : {0.025, 1.0 / 55.0}) {
    SCOPED_TRACE(frame);
    DynamicResolution& resolution = Make(frame);
    resolution.CurScale = 0.9f;
    NextCheck(resolution);
    NextCheck(resolution);
    EXPECT_EQ(resolution.CurScale, 0.9f);
  }
}

TEST_F(DynamicResolutionTest, ChecksAreHalfASecondApartAfterTheDelay) {
  // The loop stops at 2.99 s, short of the 3 s delay, so that the first check is still to come
  // when the scale is read.
  DynamicResolution& resolution = Make(0.03, 3.0f);
  while (engine::Time::time() < 2.99f) game->Frame();
  EXPECT_EQ(resolution.CurScale, 1.0f) << "nothing in the first 3 s";
  NextCheck(resolution);
  EXPECT_EQ(resolution.CurScale, 0.95f);
  const float next = resolution.delayTime();
  EXPECT_NEAR(next - engine::Time::time(), 0.5f, 1e-4f);
}

TEST_F(DynamicResolutionTest, AReloadedCopyLeavesTheSurvivingOneInCharge) {
  DynamicResolution& first = Make(0.03);
  NextCheck(first);
  ASSERT_EQ(first.CurScale, 0.95f);
  const nlohmann::json document = {
      {"objects", {{{"id", "copy"}, {"components", {{{"type", "DynamicResolution"}}}}}}}};
  // The result is not used, since the copy does not stay. The frame that follows lets its removal
  // take effect before the survivors are counted.
  engine::Instantiate(std::make_shared<const engine::Template>("copy", document));
  game->Frame();
  const auto all = engine::FindObjectsOfType<DynamicResolution>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], &first);
}

}  // namespace
}  // namespace game
