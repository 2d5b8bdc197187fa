/*
 * Checks which haptic the controller asks for, and what it logs, when a vibration is played by
 * key. The fixture fills in three presets, and UseDevice puts a recording device into the engine's
 * Haptics service. That device appends its requests as text to the fixture's list, which the tests
 * compare with the captured log. One test keeps the machine's own device, and the last one looks
 * up the keys in the presets of a loaded scene.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "game/services/VibrationController.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::HapticType;
using Mode = VibrationController::VibrationDelayMode;
using Presset = VibrationController::VibrationPresset;

// A device with haptics (or without), as these machines have none: it writes down every
// haptic it is asked for.
class RecordingDevice final : public engine::HapticDevice {
 public:
  RecordingDevice(bool supported, std::vector<std::string>& played)
      : supported_(supported), played_(played) {}

  bool IsSupported() override { return supported_; }
  void Play(HapticType type) override {
    played_.push_back("Play " + std::string(engine::HapticTypeName(type)));
  }
  void PlayContinuous(const engine::ContinuousHaptic& haptic) override {
    std::ostringstream line;
    // Default stream formatting prints 0.3f as "0.3", which is the form the expected texts use.
    line << "Continuous intensity " << haptic.intensity << " sharpness " << haptic.sharpness
         << " duration " << haptic.duration;
    played_.push_back(line.str());
  }

 private:
  bool supported_;
  // Belongs to the fixture, so a test can still read the requests after the device itself has been
  // handed over to the service.
  std::vector<std::string>& played_;
};

Presset Make(std::string key, HapticType type, Mode mode, float duration = 0.0f,
             float intensity = 0.0f, float sharpness = 0.0f) {
  Presset preset;
  preset.key = std::move(key);
  preset.type = type;
  preset.delayMode = mode;
  preset.duration = duration;
  preset.intensity = intensity;
  preset.sharpness = sharpness;
  return preset;
}

class VibrationControllerTest : public ::testing::Test {
 protected:
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  std::vector<std::string> played;
  // Declared after `game`, as members are initialised in that order and the engine should exist
  // before the instance is asked for.
  VibrationController& controller = Singleton<VibrationController>::Instance();

  void SetUp() override {
    // The order matters: the long key stands before the exact "soft_impact". The exact one has
    // another type and mode, so choosing it would show up as "Play HeavyImpact".
    controller.pressets = {
        Make("light_impact", HapticType::LightImpact, Mode::Single),
        Make("soft_impact_long", HapticType::SoftImpact, Mode::Continous, 0.3f, 0.8f, 0.5f),
        Make("soft_impact", HapticType::HeavyImpact, Mode::Single),
    };
  }

  // The service takes ownership of the device; call this before playing, or the request goes to
  // the machine's own device.
  void UseDevice(bool supported) {
    engine::Engine::Current().Service<engine::Haptics>().UseDevice(
        std::make_unique<RecordingDevice>(supported, played));
  }
};

TEST_F(VibrationControllerTest, SingleHapticOfThePresetsTypeAndOneLine) {
  UseDevice(true);
  controller.PlayVibrationByKey("light_impact");
  EXPECT_EQ(played, std::vector<std::string>{"Play LightImpact"});
  EXPECT_EQ(log.infos(), std::vector<std::string>{"LightImpact vibration runned and completted!"});
}

TEST_F(VibrationControllerTest, ContinuousPresetRequestsItsOwnValues) {
  UseDevice(true);
  controller.PlayVibrationByKey("soft_impact");
  EXPECT_EQ(played, std::vector<std::string>{"Continuous intensity 0.8 sharpness 0.5 duration 0.3"})
      << "the earlier preset wins over the later exact key";
  EXPECT_EQ(log.lines(), std::vector<std::string>{"SoftImpact vibration runned and completted!"});
}

// The device does support haptics here, so the empty lists are due to the switch alone.
TEST_F(VibrationControllerTest, SwitchedOffNothingPlaysAndNothingIsLogged) {
  UseDevice(true);
  controller.ChangeVibrationState(false);
  controller.PlayVibrationByKey("light_impact");
  EXPECT_EQ(played, std::vector<std::string>{});
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(VibrationControllerTest, AnUnknownKeyDoesNothingSilently) {
  UseDevice(true);
  // Differs from an existing key only in the case of its first letter, so this also shows that
  // keys are case-sensitive.
  controller.PlayVibrationByKey("Light_impact");
  EXPECT_EQ(played, std::vector<std::string>{});
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(VibrationControllerTest, WithoutHapticsEveryRequestSaysSoWhateverTheSwitch) {
  UseDevice(false);
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    // Cleared per round, so that both rounds must log exactly two lines: one for the known key and
    // one for the unknown key. Support is therefore checked before the switch and before the
    // lookup.
    log.Clear();
    controller.ChangeVibrationState(enabled);
    controller.PlayVibrationByKey("light_impact");
    controller.PlayVibrationByKey("nothing_has_this_key");
    EXPECT_EQ(played, std::vector<std::string>{});
    EXPECT_EQ(log.infos(),
              std::vector<std::string>(2, "Haptic is not supported on this platform!"));
  }
}

TEST_F(VibrationControllerTest, ThisMachinesOwnDeviceHasNoHaptics) {
  // SDL returns 0 on success. If the subsystem cannot start, the test goes on as on a machine
  // without devices; it is shut down again before a possible skip.
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    const int devices = SDL_NumHaptics();
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (devices > 0) GTEST_SKIP() << "this machine has a haptic device";
  }
  // With vibration switched off the line about missing support must still appear.
  controller.ChangeVibrationState(false);
  controller.PlayVibrationByKey("light_impact");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Haptic is not supported on this platform!"});
}

TEST(VibrationControllerSceneTest, TheMainSceneHasAPresetForEveryKeyTheGameAsksFor) {
  engine::testing::TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(1));
  // Fetched after the scene is loaded, and the name check then ties the instance to the object
  // that carries the presets.
  const VibrationController& controller = Singleton<VibrationController>::Instance();
  EXPECT_EQ(controller.gameObject().name(), "VibrationController");
  for (const char* key : {"light_impact", "soft_impact"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(controller.FindVibrationByKey(key), nullptr);
  }
}

}  // namespace
}  // namespace game
