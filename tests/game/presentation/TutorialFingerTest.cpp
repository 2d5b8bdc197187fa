/*
 * Plays the tutorial hand's stroke frame by frame and checks the recorded world positions. Most
 * cases build a small scene from a JSON template, let Track step the engine while it samples the
 * hand, then examine the path with Touches and Range. With the usual duration of 0.5 s, a stroke
 * goes out for half a second and back for another, so one full cycle takes a second. The engine
 * must exist before the scene is built and must outlive the references to its objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/presentation/TutorialFingerAnimation.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

const engine::Vector3 kTarget{1.0f, 2.0f, 3.0f};

// A hand and the point it strokes from, side by side under one root, as a scene authors them.
struct Tutorial {
  engine::Transform& hand;
  engine::Transform& target;
};

// Builds the scene through the content loader, so the component gets its fields, including the
// reference to the target by id, the way authored content does. Distance may be negative, which
// strokes towards the lower end of the axis.
Tutorial MakeTutorial(const std::string& direction, float distance, float duration) {
  const nlohmann::json document = {{"objects",
                                    {{{"id", "root"}},
                                     {{"id", "hand"},
                                      {"name", "hand"},
                                      {"parent", "root"},
                                      {"components",
                                       {{{"type", "TutorialFingerAnimation"},
                                         {"fields",
                                          {{"fingerTarget", {{"ref", "target"}}},
                                           {"distance", distance},
                                           {"duration", duration},
                                           {"direction", direction}}}}}}},
                                     {{"id", "target"},
                                      {"name", "target"},
                                      {"parent", "root"},
                                      {"position", {kTarget.x, kTarget.y, kTarget.z}}}}}};
  engine::GameObject* root =
      engine::Instantiate(std::make_shared<const engine::Template>("tutorial.json", document));
  EXPECT_NE(root, nullptr);
  return {*root->transform().Find("hand"), *root->transform().Find("target")};
}

// The hand's world position after each frame for `seconds`.
std::vector<engine::Vector3> Track(engine::testing::TestEngine& game, engine::Transform& hand,
                                   double seconds) {
  std::vector<engine::Vector3> path;
  // Measured in unscaled time so that the loop still ends when a test has set the time scale to
  // zero. The small margin in the condition keeps rounding from adding an extra frame.
  const double end = engine::Time::unscaledTime() + seconds;
  while (engine::Time::unscaledTime() < end - 1e-9) {
    game.Frame();
    path.push_back(hand.position());
  }
  return path;
}

// How many frames sat exactly on `value` along `axis`: a stroke touches its far end once.
int Touches(const std::vector<engine::Vector3>& path, int axis, float value) {
  return static_cast<int>(std::count_if(path.begin(), path.end(), [&](const engine::Vector3& p) {
    return std::abs(p[axis] - value) < 1e-4f;
  }));
}

// Lowest and highest coordinate along the axis. The path must hold at least one point, because
// both iterators are dereferenced.
std::pair<float, float> Range(const std::vector<engine::Vector3>& path, int axis) {
  const auto [low, high] = std::minmax_element(
      path.begin(), path.end(), [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
  return {(*low)[axis], (*high)[axis]};
}

struct StrokeCase {
  const char* direction;
  int axis;
  float distance;
};

// GoogleTest finds this by overload lookup and uses it to describe the parameter when a case
// fails.
void PrintTo(const StrokeCase& c, std::ostream* out) {
  *out << c.direction << " by " << c.distance;
}

class TutorialFingerStrokeTest : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(TutorialFingerStrokeTest, StrokesOutAndBackAlongItsAxisEveryTwoDurations) {
  const StrokeCase& c = GetParam();
  engine::testing::TestEngine game;
  const Tutorial tutorial = MakeTutorial(c.direction, c.distance, 0.5f);
  // Far ends fall at 0.5 s and 1.5 s and the next would come at 2.5 s, so 2.1 s holds exactly two,
  // with some slack after the second return.
  const std::vector<engine::Vector3> path = Track(game, tutorial.hand, 2.1);

  const float begin = kTarget[c.axis];
  const float end = begin + c.distance;
  // The begin point is not always the lower one: the Y case runs from 2 down to 0.5, while X runs
  // from 1 up to 3. Hence the min and max in the checks below.
  const auto [low, high] = Range(path, c.axis);
  EXPECT_FLOAT_EQ(low, std::min(begin, end));
  EXPECT_FLOAT_EQ(high, std::max(begin, end));
  EXPECT_EQ(Touches(path, c.axis, end), 2) << "two strokes in a little over two seconds";
  // The fatal assertion ends the test at the first stray point instead of reporting one failure
  // for every frame.
  for (const engine::Vector3& p : path) {
    for (int other = 0; other < 3; ++other) {
      if (other != c.axis) {
        ASSERT_FLOAT_EQ(p[other], kTarget[other]) << "off the stroke axis";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, TutorialFingerStrokeTest,
                         ::testing::Values(StrokeCase{"X", 0, 2.0f}, StrokeCase{"Y", 1, -1.5f},
                                           StrokeCase{"Z", 2, 4.0f}));

TEST(TutorialFingerTest, AMovedTargetTakesEffectAtTheNextStroke) {
  engine::testing::TestEngine game;
  const Tutorial tutorial = MakeTutorial("X", 2.0f, 0.5f);
  // Stops halfway through the outward stroke, so the target moves while the hand is under way.
  Track(game, tutorial.hand, 0.25);
  tutorial.target.position({5.0f, 5.0f, 5.0f});

  // Covers 0.25 s to 1.25 s: the old stroke turns at 0.5 s, ends at 1.0 s, and the new one has a
  // quarter of a second to run.
  const std::vector<engine::Vector3> path = Track(game, tutorial.hand, 1.0);
  // The stroke runs along X, so y stays 2 until the hand takes up the moved target; the first y of
  // 5 marks the new stroke.
  const auto jump =
      std::find_if(path.begin(), path.end(), [](const engine::Vector3& p) { return p.y == 5.0f; });
  ASSERT_NE(jump, path.end()) << "the next stroke starts from the moved target";
  // Some frames of the old stroke must come first, otherwise the calls on the earlier part below
  // would read an empty vector.
  ASSERT_NE(jump, path.begin());
  const std::vector<engine::Vector3> before(path.begin(), jump);
  const std::vector<engine::Vector3> after(jump, path.end());
  EXPECT_EQ(Touches(before, 0, 3.0f), 1) << "the stroke under way keeps its old ends";
  EXPECT_FLOAT_EQ(before.back().x, 1.0f) << "and finishes before the hand jumps";
  EXPECT_EQ(Range(before, 1), std::make_pair(kTarget.y, kTarget.y));
  EXPECT_EQ(after.front(), engine::Vector3(5.0f, 5.0f, 5.0f));
  // The new stroke spans x from 5 to 7, the moved target plus the distance of 2.
  EXPECT_GE(Range(after, 0).first, 5.0f);
  EXPECT_LE(Range(after, 0).second, 7.0f);
}

TEST(TutorialFingerTest, ClearingAnimateFinishesTheStrokeAndStartsNoOther) {
  engine::testing::TestEngine game;
  const Tutorial tutorial = MakeTutorial("X", 2.0f, 0.5f);
  Track(game, tutorial.hand, 0.25);
  // Cleared during the outward half. The one touch of x = 3 still to come shows that the stroke
  // was not cut short, and two more seconds leave room for an unwanted second one.
  tutorial.hand.gameObject().GetComponent<TutorialFingerAnimation>()->animate = false;
  const std::vector<engine::Vector3> path = Track(game, tutorial.hand, 2.0);
  EXPECT_EQ(Touches(path, 0, 3.0f), 1);
  EXPECT_FLOAT_EQ(path.back().x, 1.0f);
}

TEST(TutorialFingerTest, HoldsStillAtTimeScaleZero) {
  engine::testing::TestEngine game;
  const Tutorial tutorial = MakeTutorial("X", 2.0f, 0.5f);
  // One frame lets the stroke begin before time stops, so the hand is held by the clock and not by
  // a stroke that never started.
  game.Frame();
  engine::Time::timeScale(0.0f);
  const std::vector<engine::Vector3> path = Track(game, tutorial.hand, 1.0);
  EXPECT_EQ(Range(path, 0), std::make_pair(1.0f, 1.0f));
}

TEST(TutorialFingerTest, WithoutATargetTheHandStays) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  engine::GameObject& hand = engine::GameObject::Create("hand");
  hand.transform().position(kTarget);
  // The component is added directly, so no target is ever assigned to it. It must neither move the
  // hand nor log anything.
  hand.AddComponent<TutorialFingerAnimation>();
  const std::vector<engine::Vector3> path = Track(game, hand.transform(), 0.5);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(path.back(), kTarget);
}

}  // namespace
}  // namespace game
