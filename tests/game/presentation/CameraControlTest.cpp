/*
 * Runs a swipe handler and a camera shake inside a whole test engine, with their objects built
 * from JSON templates. In the swipe tests InputInjector feeds in touches or mouse events, a frame
 * lets the handler take them in, and the result is read back from the rig's axes and from
 * CameraFingerID(). The shake tests call ShakeOnce() and count fixed steps by the gains on the
 * noise channel. Injected events need a frame before their effect can be checked, and the first
 * frame in each swipe test is the one the fixture runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraRig.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "game/presentation/LimitCameraRotation.h"
#include "game/presentation/SimpleCameraShake.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::InputInjector;
using engine::Vector2;

// On a 1080 × 1920 screen: the lower half is a camera-control area with a button lying over
// part of it; the upper half is plain interface. The swipe handler is the rig's axis hook.
class LimitCameraRotationTest : public ::testing::Test {
 protected:
  LimitCameraRotationTest() {
    // The anchors are fractions of the screen. The area spans (0, 0) to (1, 0.5), which is y from
    // 0 to 960, and the button is anchored at (0.5, 0.25), which is (540, 480). The three test
    // points in the fixture depend on these numbers, so change them together.
    const nlohmann::json document = {
        {"objects",
         {{{"id", "ui"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}},
          {{"id", "area"},
           {"parent", "ui"},
           {"tag", "CameraControl"},
           {"components",
            {{{"type", "RectTransform"},
              {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0.5}}, {"sizeDelta", {0, 0}}}}},
             {{"type", "Graphic"}}}}},
          {{"id", "button"},
           {"parent", "ui"},
           {"components",
            {{{"type", "RectTransform"},
              {"fields", {{"anchorMin", {0.5, 0.25}}, {"anchorMax", {0.5, 0.25}}}}},
             {{"type", "Image"}}}}},
          {{"id", "control"},
           {"components",
            {{{"type", "LimitCameraRotation"}, {"fields", {{"useType", "VirtualCamera"}}}}}}}}}};
    engine::GameObject* root =
        engine::Instantiate(std::make_shared<const engine::Template>("camera", document));
    // EXPECT, because the ASSERT macros return from the function and do not compile in a
    // constructor.
    EXPECT_NE(root, nullptr);
    control = engine::FindObjectOfType<LimitCameraRotation>();
    game.Frame();  // starts the handler, which hooks itself into the rig
  }
  // Asks the rig and not the handler, so a reading other than zero also proves that the hook is in
  // place.
  float Axis(const char* name) {
    return engine::Engine::Current().Service<engine::CameraRig>().GetInputAxis(name);
  }

  // Members are built in this order, so the screen has its size before the engine starts and the
  // canvas is laid out.
  engine::testing::ScreenSize screen{1080, 1920};
  engine::testing::TestEngine game;
  LimitCameraRotation* control = nullptr;
  const Vector2 onArea{200, 300};
  const Vector2 onButton{540, 480};
  const Vector2 offArea{540, 1500};
};

// An axis reads a tenth of the finger's travel: 25 to the right gives 2.5, and the later 25
// upwards gives -2.5. CameraFingerID() is a position among the current touches and not the
// injected id, so finger 7, alone on the screen, is 0.
TEST_F(LimitCameraRotationTest, ASwipeFromTheAreaGivesTheAxesItsTravel) {
  InputInjector::TouchDown(7, onArea);
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), 0);
  InputInjector::TouchMove(7, onArea + Vector2(25, 0));
  game.Frame();
  EXPECT_NEAR(Axis("Mouse X"), 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(Axis("Mouse Y"), 0.0f);
  InputInjector::TouchMove(7, onArea + Vector2(25, 25));
  game.Frame();
  // Fingers travel through SDL as fractions of the screen, a few millionths off.
  EXPECT_NEAR(Axis("Mouse Y"), -2.5f, 1e-4f) << "dragging up reads negative";
  // No frame runs after this call, so the zeros show that both axes are cut off at once.
  control->CanSwipe(false);
  EXPECT_FLOAT_EQ(Axis("Mouse Y"), 0.0f);
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);
}

// The point (540, 480) lies on both elements, so the touch is claimed only if the handler finds
// the tagged area beneath the button.
TEST_F(LimitCameraRotationTest, AnAreaUnderAButtonStillClaimsTheTouch) {
  InputInjector::TouchDown(1, onButton);
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), 0);
}

// The first finger stays down throughout. The second one therefore takes position 1 and steers
// from there, and its travel of -30 reads -3.
TEST_F(LimitCameraRotationTest, ASwipeFromElsewhereTurnsNothingUntilAFingerBeginsOnTheArea) {
  InputInjector::TouchDown(1, offArea);
  game.Frame();
  InputInjector::TouchMove(1, offArea + Vector2(40, 0));
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), -1);
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);
  InputInjector::TouchDown(2, onArea);
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), 1) << "the second touch, at position 1";
  InputInjector::TouchMove(2, onArea + Vector2(-30, 0));
  game.Frame();
  EXPECT_NEAR(Axis("Mouse X"), -3.0f, 1e-4f);
}

// The held position is only good while it is below the number of touches. Lifting finger 1 leaves
// the count at 2 for one more frame, so position 1 still holds. In the next frame the count is 1,
// and steering ends although finger 2 is still down on the area.
TEST_F(LimitCameraRotationTest, TheSteeringTouchIsLetGoOnceTheCountFallsBelowItsPosition) {
  InputInjector::TouchDown(1, offArea);
  InputInjector::TouchDown(2, onArea);
  game.Frame();
  ASSERT_EQ(control->CameraFingerID(), 1);
  InputInjector::TouchUp(1, offArea);
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), 1) << "the lifted finger still counts in its last frame";
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), -1);
}

TEST_F(LimitCameraRotationTest, TheMouseIsAFingerThatSteersOnlyFromTheArea) {
  InputInjector::MouseMove(offArea);
  game.Frame();
  InputInjector::MouseMove(offArea + Vector2(30, 0));
  game.Frame();
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f) << "a mouse that is up steers nothing";

  InputInjector::MouseDown(0, offArea);
  game.Frame();
  InputInjector::MouseMove(offArea + Vector2(40, -20));
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), -1);
  EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f) << "a drag from elsewhere";
  EXPECT_FLOAT_EQ(Axis("Mouse Y"), 0.0f);
  InputInjector::MouseUp(0, offArea + Vector2(40, -20));
  // A lifted finger still counts in its last frame, so two frames pass before the next press,
  // which then begins as a new touch at position 0.
  game.RunFrames(2);

  InputInjector::MouseDown(0, onArea);
  game.Frame();
  EXPECT_EQ(control->CameraFingerID(), 0);
  InputInjector::MouseMove(onArea + Vector2(30, 20));
  game.Frame();
  EXPECT_NEAR(Axis("Mouse X"), 3.0f, 1e-4f);
  EXPECT_NEAR(Axis("Mouse Y"), -2.0f, 1e-4f);
}

// The handler is called directly, past the rig. Comparing the whole list of lines also shows that
// each call logs exactly once.
TEST_F(LimitCameraRotationTest, OtherAxisNamesAreAnErrorAndReadZero) {
  engine::testing::LogCapture log;
  EXPECT_FLOAT_EQ(control->HandleAxisInputDelegate("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(control->HandleAxisInputDelegate(""), 0.0f);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Input <Horizontal> not recognized.",
                                                   "Input <> not recognized."}));
}

// A virtual camera with its noise channel and the shake on it, defaults but for the camera.
class SimpleCameraShakeTest : public ::testing::Test {
 protected:
  // The shake's VirtualCamera field refers to the same object that carries the shake, so a single
  // root gives access to all three components.
  SimpleCameraShakeTest() {
    const nlohmann::json document = {
        {"objects",
         {{{"id", "vcam"},
           {"components",
            {{{"type", "VirtualCamera"}},
             {{"type", "CameraNoise"}},
             {{"type", "SimpleCameraShake"},
              {"fields", {{"VirtualCamera", {{"ref", "vcam"}}}}}}}}}}}};
    engine::GameObject* root =
        engine::Instantiate(std::make_shared<const engine::Template>("shake", document));
    EXPECT_NE(root, nullptr);
    noise = root->GetComponent<engine::CameraNoise>();
    shake = root->GetComponent<SimpleCameraShake>();
  }

  engine::testing::TestEngine game{{.frameSeconds = 0.02}};
  engine::CameraNoise* noise = nullptr;
  SimpleCameraShake* shake = nullptr;
};

// Each step looks at the time left before taking off its 0.02. Step 16 sees 0.3 - 15 × 0.02, which
// is 0 on paper but slightly more in floating point, so it still shakes. Step 17 finds nothing
// left and clears the amplitude. Twenty steps leave room to see it stop.
TEST_F(SimpleCameraShakeTest, AShakeHoldsItsGainsForSixteenStepsThenDropsTheAmplitude) {
  game.Frame();
  EXPECT_EQ(noise->amplitudeGain(), 0.0f) << "held still between shakes";
  EXPECT_EQ(noise->frequencyGain(), 1.0f);
  shake->ShakeOnce();
  int shaking = 0;
  for (int step = 0; step < 20; ++step) {
    game.Frame();  // one fixed step of 0.02 s a frame
    if (noise->amplitudeGain() == 1.2f) {
      ++shaking;
      EXPECT_EQ(noise->frequencyGain(), 2.0f);
    }
  }
  EXPECT_EQ(shaking, 16) << "0.3 less fifteen steps of 0.02 stays just above 0";
  EXPECT_EQ(noise->amplitudeGain(), 0.0f);
  EXPECT_EQ(noise->frequencyGain(), 2.0f) << "the frequency is left where the shake put it";
  EXPECT_EQ(shake->shakeElapsedTime(), 0.0f);
}

// Ten steps use up 0.2 of the 0.3 s. The second call sets the time back to 0.3 and does not add to
// the 0.1 left over; with 0.4 s to run, more than sixteen steps would shake.
TEST_F(SimpleCameraShakeTest, ASecondShakeStartsTheFullDurationOver) {
  game.Frame();  // starts the shake, and sets a step length of 0.02 s
  shake->ShakeOnce();
  for (int step = 0; step < 10; ++step) shake->FixedUpdate();
  shake->ShakeOnce();
  EXPECT_FLOAT_EQ(shake->shakeElapsedTime(), 0.3f);
  int shaking = 0;
  for (int step = 0; step < 20; ++step) {
    shake->FixedUpdate();
    shaking += noise->amplitudeGain() > 0.0f;
  }
  EXPECT_EQ(shaking, 16);
}

}  // namespace
}  // namespace game
