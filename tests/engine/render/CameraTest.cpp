/*
 * Checks the camera's mapping from a world point to a pixel and depth, and the way back from a
 * pixel to a world ray. A table of poses and points holds expected pixels worked out from the
 * field of view and the aspect. The ray tests then send points along each ray back through the
 * first mapping and expect the pixel they began with. The last test covers which of several
 * cameras counts as the main one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using testing::ScreenSize;

Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
  GameObject& object = GameObject::Create("camera");
  object.transform().position(position);
  object.transform().eulerAngles(euler);
  return object.AddComponent<Camera>();
}

// tan(30°), half the height of the default 60° view at distance 1.
constexpr float kHalfHeight = 0.57735027f;

struct ProjectionCase {
  const char* name;
  int width, height;
  Vector3 cameraPosition;
  Vector3 cameraEuler;
  Vector3 point;
  Vector3 screen;  // expected
};

// PlusXLiesRight in numbers: at depth 10 the view reaches 10 * 0.57735 * 0.5625 = 3.25 from centre
// to side, so x = 1 lands at 540 * (1 + 1 / 3.25), about 706. In Landscape the reach is 10.26,
// which gives about 1054.
const ProjectionCase kProjections[] = {
    {"StraightAheadIsTheCentre", 1080, 1920, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {540, 960, 10}},
    {"BehindHasNegativeDepth", 1080, 1920, {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {540, 960, -5}},
    {"PlusXLiesRight",
     1080,
     1920,
     {0, 0, 0},
     {0, 0, 0},
     {1, 0, 10},
     {540.0f * (1.0f + 1.0f / (10.0f * kHalfHeight * 0.5625f)), 960, 10}},
    {"UpLiesUp",
     1080,
     1920,
     {0, 0, 0},
     {0, 0, 0},
     {0, 1, 10},
     {540, 960.0f * (1.0f + 1.0f / (10.0f * kHalfHeight)), 10}},
    // Facing +x, +z lies to the left, so -z lies to the right.
    {"FacingPlusXMinusZLiesRight",
     1080,
     1920,
     {0, 0, 0},
     {0, 90, 0},
     {10, 0, -1},
     {540.0f * (1.0f + 1.0f / (10.0f * kHalfHeight * 0.5625f)), 960, 10}},
    {"MovedAndLookingDown", 1080, 1920, {3, 10, -2}, {90, 0, 0}, {3, 4, -2}, {540, 960, 6}},
    {"Landscape",
     1920,
     1080,
     {0, 0, 0},
     {0, 0, 0},
     {1, 0, 10},
     {960.0f * (1.0f + 1.0f / (10.0f * kHalfHeight * 16.0f / 9.0f)), 540, 10}},
};

class ProjectionTest : public ::testing::TestWithParam<ProjectionCase> {
 protected:
  testing::TestEngine game;
};

TEST_P(ProjectionTest, WorldToScreenPoint) {
  const ProjectionCase& c = GetParam();
  ScreenSize screen(c.width, c.height);
  const Camera& camera = MakeCamera(c.cameraPosition, c.cameraEuler);
  const Vector3 screenPoint = camera.WorldToScreenPoint(c.point);
  EXPECT_NEAR(screenPoint.x, c.screen.x, 0.01f);
  EXPECT_NEAR(screenPoint.y, c.screen.y, 0.01f);
  EXPECT_NEAR(screenPoint.z, c.screen.z, 1e-4f);
}

// Each case's name becomes part of its test's name, so it must be unique and hold no spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(Points, ProjectionTest, ::testing::ValuesIn(kProjections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraRayTest, ScreenPointToRayRoundTripsWithWorldToScreenPoint) {
  testing::TestEngine game;
  const Vector3 poses[][2] = {{{0, 0, 0}, {0, 0, 0}}, {{-7, 3, 5}, {25, 140, 10}}};
  const Vector3 screenPoints[] = {{540, 960, 0}, {0, 0, 0}, {1080, 1920, 0}, {100, 1500, 0}};
  for (const auto& pose : poses) {
    Camera& camera = MakeCamera(pose[0], pose[1]);
    camera.nearClipPlane(0.5f);
    for (const Vector3& screenPoint : screenPoints) {
      const Ray ray = camera.ScreenPointToRay(screenPoint);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // Depth runs along the view direction, not along the ray: for a corner pixel the origin is
      // about 0.6 from the camera, yet its depth is still 0.5.
      const Vector3 atNear = camera.WorldToScreenPoint(ray.origin);
      EXPECT_NEAR(atNear.z, 0.5f, 1e-4f) << "the ray starts on the near plane";
      for (float distance : {0.0f, 3.0f, 250.0f}) {
        const Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
        EXPECT_NEAR(back.x, screenPoint.x, 0.05f);
        EXPECT_NEAR(back.y, screenPoint.y, 0.05f);
      }
    }
  }
}

TEST(CameraRayTest, ThroughTheCentreTheRayIsTheForwardDirection) {
  testing::TestEngine game;
  Camera& camera = MakeCamera({1, 2, 3}, {10, 20, 0});
  // This pixel is the centre only on a 1080x1920 screen, which the test relies on without setting
  // it.
  const Ray ray = camera.ScreenPointToRay({540, 960, 0});
  EXPECT_TRUE(ApproximatelyEqual(ray.direction, camera.forward()));
  // No near plane is set here, so 0.3 is the default. On the centre ray, distance and depth are
  // the same.
  EXPECT_TRUE(ApproximatelyEqual(ray.origin, Vector3(1, 2, 3) + camera.forward() * 0.3f));
}

TEST(CameraMainTest, IsTheFirstEnabledCameraTaggedMainCamera) {
  testing::TestEngine game;
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({}, {});  // untagged
  // Two tagged cameras that must not count, for different reasons: here the component is off,
  // below its whole object is.
  Camera& disabled = MakeCamera({}, {});
  disabled.gameObject().tag("MainCamera");
  disabled.enabled(false);
  Camera& inactive = MakeCamera({}, {});
  inactive.gameObject().tag("MainCamera");
  inactive.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, {});
  first.gameObject().tag("MainCamera");
  Camera& second = MakeCamera({}, {});
  second.gameObject().tag("MainCamera");
  EXPECT_EQ(Camera::main(), &first);
  // Switched on last but made before the other candidates, so the order of enabling plays no part.
  disabled.enabled(true);
  EXPECT_EQ(Camera::main(), &disabled) << "creation order decides";
}

}  // namespace
}  // namespace engine
