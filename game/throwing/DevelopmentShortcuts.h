#pragma once

#include <string_view>

#include "engine/core/Settings.h"

namespace game {

// The player program's development option (--dev) gives the engine this setting. Only then does
// the game offer its aids for developers and testers: the key G that kills the character, the
// character's KillTest and WinTest hooks, and the settings menu's gesture that opens the ad
// debugger. A player's game has none of them.
inline constexpr engine::SettingKey<bool> kDevelopmentSetting{"development"};

bool DevelopmentShortcutsOn();

// Whether `hook` may run; a call without the development option is reported and does nothing.
bool DevelopmentHookAllowed(std::string_view hook);

}  // namespace game
