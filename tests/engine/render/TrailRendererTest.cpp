#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/TrailStrip.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

Vector3 Middle(const Vector3& a, const Vector3& b) {
  return (a + b) * 0.5f;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, kTolerance)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// An object with a trail of the default shape (0.2 s long, 0.1 wide at the object narrowing to
// nothing, white fading out), moved by hand one step a frame at 60 frames a second.
class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRendererTest()
      : object(GameObject::Create("Shot")), trail(object.AddComponent<TrailRenderer>()) {}

  // Half a unit a frame along x: 30 units a second.
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      object.transform().position(object.transform().position() + Vector3(0.5f, 0.0f, 0.0f));
      game.Frame();
    }
  }
  Vector3 At() const { return object.transform().position(); }
  // Seen from the side, 10 units off the path.
  std::vector<TrailQuad> FromTheSide() const {
    return TrailStrip(trail, At() + Vector3(-3.0f, 0.0f, -10.0f));
  }

  testing::TestEngine game;
  GameObject& object;
  TrailRenderer& trail;
};

TEST_F(TrailRendererTest, TheStreakRunsBackAlongThePathToWhereTheObjectWasItsTimeAgo) {
  Fly(30);
  const std::vector<TrailQuad> strip = FromTheSide();
  ASSERT_FALSE(strip.empty());
  const TrailQuad& head = strip.front();
  const TrailQuad& tail = strip.back();
  ExpectNear(Middle(head.corners[0], head.corners[1]), At(), "the head");
  // 0.2 s at 30 units a second.
  ExpectNear(Middle(tail.corners[2], tail.corners[3]), At() - Vector3(6.0f, 0.0f, 0.0f),
             "the tail");
  for (std::size_t i = 1; i < strip.size(); ++i)
    ExpectNear(strip[i].corners[0], strip[i - 1].corners[3], "one stretch goes on from the last");

  const Vector3 across = head.corners[1] - head.corners[0];
  EXPECT_NEAR(glm::length(across), trail.startWidth(), kTolerance);
  EXPECT_NEAR(across.x, 0.0f, kTolerance) << "across the path";
  EXPECT_NEAR(across.z, 0.0f, kTolerance) << "and across the line of sight";
  EXPECT_NEAR(glm::distance(tail.corners[2], tail.corners[3]), trail.endWidth(), kTolerance);
  EXPECT_EQ(head.colors[0], trail.startColor());
  EXPECT_NEAR(tail.colors[3].a, trail.endColor().a, kTolerance);
  EXPECT_GT(strip[strip.size() / 2].colors[0].a, tail.colors[3].a) << "fading towards the tail";
}

TEST_F(TrailRendererTest, AnObjectThatStopsDrawsItsStreakIntoItself) {
  Fly(30);
  game.RunFor(0.1);
  std::vector<TrailQuad> strip = FromTheSide();
  ASSERT_FALSE(strip.empty());
  // Standing for 0.1 s of its 0.2: what is left is the last 0.1 s of flight.
  ExpectNear(Middle(strip.back().corners[2], strip.back().corners[3]),
             At() - Vector3(3.0f, 0.0f, 0.0f), "the tail");
  game.RunFor(0.11);
  EXPECT_TRUE(FromTheSide().empty());
}

TEST_F(TrailRendererTest, APathPointingAtTheEyeHasNoWidthToShow) {
  Fly(30);
  EXPECT_TRUE(TrailStrip(trail, At() + Vector3(20.0f, 0.0f, 0.0f)).empty());
}

TEST_F(TrailRendererTest, EnabledAgainItStartsAFreshStreakAtTheObject) {
  Fly(30);
  object.SetActive(false);
  object.transform().position(At() + Vector3(0.0f, 0.0f, 50.0f));
  object.SetActive(true);
  Fly(2);
  const std::vector<TrailQuad> strip = FromTheSide();
  ASSERT_FALSE(strip.empty());
  for (const TrailQuad& quad : strip)
    for (const Vector3& corner : quad.corners)
      EXPECT_LT(glm::distance(corner, At()), 1.1f) << "nothing left across the jump";
}

}  // namespace
}  // namespace engine
