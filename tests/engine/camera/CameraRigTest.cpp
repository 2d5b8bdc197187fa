/*
 * Checks which virtual camera the real camera follows, and how it gets there. The fixture builds a
 * tagged camera with a brain; tests add virtual cameras, change their priority, state or noise,
 * and run a frame before looking at the result. `eye()` and the lens are read from the real
 * camera, so each check covers the whole path from virtual camera through brain to view. Blending
 * is off unless a test turns it on. The last test builds the same components from authored JSON
 * instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/feedback/AuthoredObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    GameObject& object = GameObject::Create("Main Camera");
    object.tag("MainCamera");
    camera = &object.AddComponent<Camera>();
    brain = &object.AddComponent<CameraBrain>();
    // With a blend time of zero a change of virtual camera shows in full after one frame. Without
    // this, the tests that compare `eye()` exactly right after a switch would see a position in
    // between.
    brain->defaultBlend(0.0f);
  }

  // Creates an object holding just a virtual camera at the given position. The reference points at
  // a component owned by that object, so it must not be used once the object is destroyed.
  VirtualCamera& MakeVirtualCamera(const char* name, int priority, const Vector3& position,
                                   float fieldOfView = 60.0f) {
    GameObject& object = GameObject::Create(name);
    object.transform().position(position);
    VirtualCamera& virtualCamera = object.AddComponent<VirtualCamera>();
    virtualCamera.priority(priority);
    virtualCamera.fieldOfView(fieldOfView);
    return virtualCamera;
  }
  Vector3 eye() const { return camera->transform().position(); }

  // Declared first so that the engine exists before the constructor body creates any objects.
  testing::TestEngine game;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheCameraTakesTheHighestPriorityVirtualCameraAndItsLens) {
  VirtualCamera& menu = MakeVirtualCamera("menu", 12, {0, 5, -10}, 40.0f);
  VirtualCamera& gameplay = MakeVirtualCamera("gameplay", 11, {2, 3, -6}, 70.0f);
  menu.transform().eulerAngles({20, 0, 0});
  game.Frame();
  EXPECT_EQ(eye(), Vector3(0, 5, -10));
  EXPECT_LT(Angle(camera->transform().rotation(), Euler(20, 0, 0)), 0.01f);
  EXPECT_EQ(camera->fieldOfView(), 40.0f);
  EXPECT_EQ(brain->activeVirtualCamera(), &menu);

  // 12 - 2 = 10, just below the 11 of the other camera.
  menu.priority(menu.priority() - 2);  // the run starts: the menu camera hands over
  game.Frame();
  EXPECT_EQ(eye(), Vector3(2, 3, -6));
  EXPECT_EQ(camera->fieldOfView(), 70.0f);
  EXPECT_EQ(brain->activeVirtualCamera(), &gameplay);

  menu.priority(menu.priority() + 2);  // and takes the view back
  game.Frame();
  EXPECT_EQ(eye(), Vector3(0, 5, -10));
}

TEST_F(CameraRigTest, OnlyEnabledVirtualCamerasOnActiveObjectsCountAndTiesGoToTheLastEnabled) {
  VirtualCamera& first = MakeVirtualCamera("first", 10, {1, 0, 0});
  VirtualCamera& second = MakeVirtualCamera("second", 10, {2, 0, 0});
  VirtualCamera& higher = MakeVirtualCamera("higher", 20, {3, 0, 0});
  // Switched off before the first frame, so its priority of 20 must not count although the
  // component itself is still enabled.
  higher.gameObject().SetActive(false);
  game.Frame();
  EXPECT_EQ(eye(), Vector3(2, 0, 0)) << "the later of two equals";
  // Off and on again without a frame between: the position is untouched, but the camera moves to
  // the end of the enabling order, which decides ties.
  first.enabled(false);
  first.enabled(true);
  game.Frame();
  EXPECT_EQ(eye(), Vector3(1, 0, 0)) << "enabled again, it is now the later";
  higher.gameObject().SetActive(true);
  game.Frame();
  EXPECT_EQ(eye(), Vector3(3, 0, 0));
  Destroy(higher.gameObject());
  // The view is checked after a second frame, so the test does not demand that the object is gone
  // within the first one.
  game.Frame();
  game.Frame();
  EXPECT_EQ(eye(), Vector3(1, 0, 0)) << "a destroyed virtual camera gives way";
  (void)second;
}

TEST_F(CameraRigTest, AChangeOfVirtualCameraBlendsOverTheDefaultBlendTime) {
  brain->defaultBlend(1.0f);
  VirtualCamera& from = MakeVirtualCamera("from", 10, {0, 0, 0}, 40.0f);
  MakeVirtualCamera("to", 5, {10, 0, 0}, 80.0f);
  game.Frame();
  EXPECT_EQ(eye(), Vector3(0, 0, 0)) << "the first virtual camera is cut to";
  // Drops below the 5 of the other camera, which starts the blend at the next frame.
  from.priority(0);
  // Thirty frames are half of the one second blend, so an even curve gives x = 5 between 0 and 10,
  // and a field of view of 60 between 40 and 80.
  game.RunFrames(30);
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(eye().x, 5.0f, 1e-3f) << "halfway through an in-out blend";
  EXPECT_NEAR(camera->fieldOfView(), 60.0f, 1e-3f);
  game.RunFrames(30);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_EQ(eye(), Vector3(10, 0, 0));
  EXPECT_EQ(camera->fieldOfView(), 80.0f);
}

TEST_F(CameraRigTest, NoiseOffsetsTheCameraOnlyWhileItsAmplitudeGainIsNotZero) {
  VirtualCamera& shaky = MakeVirtualCamera("shaky", 10, {0, 2, -5});
  CameraNoise& noise = shaky.gameObject().AddComponent<CameraNoise>();
  EXPECT_EQ(shaky.noise(), &noise);
  // Zero gain has to leave the pose exactly as authored, which is why the checks below compare
  // without a tolerance.
  noise.amplitudeGain(0.0f);
  game.RunFrames(10);
  EXPECT_EQ(eye(), Vector3(0, 2, -5));
  EXPECT_EQ(camera->transform().rotation(), Quaternions::identity);

  noise.amplitudeGain(1.2f);
  noise.frequencyGain(2.0f);
  game.Frame();
  const Vector3 shaken = eye();
  EXPECT_GT(glm::length(shaken - Vector3(0, 2, -5)), 1e-4f);
  EXPECT_LT(glm::length(shaken - Vector3(0, 2, -5)), 0.25f) << "within the profile's amplitude";
  game.Frame();
  EXPECT_NE(eye(), shaken) << "the wobble moves on";
  EXPECT_GT(Angle(camera->transform().rotation(), Quaternions::identity), 1e-3f);

  // Back to the exact position in one frame: the offset is not added up in the virtual camera's
  // own transform.
  noise.amplitudeGain(0.0f);
  game.Frame();
  EXPECT_EQ(eye(), Vector3(0, 2, -5));
}

TEST(CameraContentTest, VirtualCamerasNoiseAndBrainsReadTheirAuthoredFields) {
  testing::TestEngine game;
  testing::LogCapture log;
  ASSERT_NE(authored::Build(R"({ "objects": [
    { "id": "eye", "tag": "MainCamera", "components": [{ "type": "Camera" },
      { "type": "CameraBrain", "fields": { "defaultBlend": 0.5 } }] },
    { "id": "rig", "position": [0, 1, 0], "components": [
      { "type": "VirtualCamera", "fields": { "priority": 3, "fieldOfView": 45 } },
      { "type": "CameraNoise", "fields": { "amplitudeGain": 0, "frequencyGain": 2,
        "positionAmplitude": [0, 0, 0], "rotationAmplitude": [1, 2, 3], "frequency": 7 } }] }
  ] })"),
            nullptr);
  EXPECT_TRUE(log.errors().empty());
  const auto& rig = authored::Get<VirtualCamera>("rig");
  EXPECT_EQ(rig.priority(), 3);
  EXPECT_EQ(rig.fieldOfView(), 45.0f);
  EXPECT_EQ(rig.noise()->frequencyGain(), 2.0f);
  EXPECT_EQ(authored::Get<CameraBrain>("eye").defaultBlend(), 0.5f);
  // One frame is enough despite the authored blend of 0.5 s, because the first virtual camera is
  // cut to. The zero gain keeps the position exact.
  game.Frame();
  EXPECT_EQ(Camera::main()->fieldOfView(), 45.0f);
  EXPECT_EQ(Camera::main()->transform().position(), Vector3(0, 1, 0));
}

}  // namespace
}  // namespace engine
