/*
 * Pins the numbers and names of the haptic types and checks that support follows the devices SDL
 * reports. The device count is taken from SDL first, and the engine has to agree with it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

TEST(HapticsTest, TypesKeepTheirStoredValuesAndNames) {
  const std::vector<std::string> names = {
      "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
      "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  // A name's place in the list is its type's number, so reordering the types fails here.
  for (int value = 0; value < static_cast<int>(names.size()); ++value)
    EXPECT_EQ(HapticTypeName(static_cast<HapticType>(value)), names[value]) << value;
}

TEST(HapticsTest, SupportIsWhetherSdlFindsAHapticDevice) {
  int devices = 0;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    devices = SDL_NumHaptics();
    // Balances the start above, so the last check sees just what the engine left running.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  {
    testing::TestEngine game;
    Haptics& haptics = Engine::Current().Service<Haptics>();
    EXPECT_EQ(haptics.IsSupported(), devices > 0);
    // Both calls are made whether or not a device was found.
    haptics.Play(HapticType::HeavyImpact);
    haptics.PlayContinuous({0.8f, 0.5f, 0.3f});
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u) << "the engine let go of SDL's haptics";
}

}  // namespace
}  // namespace engine
