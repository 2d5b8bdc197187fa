#include "game/throwing/DevelopmentShortcuts.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace game {

bool DevelopmentShortcutsOn() {
  return engine::FindSetting(kDevelopmentSetting) == "1";
}

bool DevelopmentHookAllowed(std::string_view hook) {
  if (DevelopmentShortcutsOn()) return true;
  engine::Log::Error("PLAYER ERROR -> " + std::string(hook) +
                     " is a development hook: it runs only with the --dev option");
  return false;
}

}  // namespace game
