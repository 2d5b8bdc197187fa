#pragma once

#include <string>
#include <utility>

#include "game/throwing/DevelopmentShortcuts.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

// The engine options of a test that uses the game's development shortcuts (the key G, the
// character's KillTest and WinTest), as the player program's --dev gives them.
inline engine::testing::TestEngineOptions WithDevelopmentShortcuts(
    engine::testing::TestEngineOptions options = {}) {
  engine::Put(options.settings, kDevelopmentSetting, true);
  return options;
}

}  // namespace game::testing
