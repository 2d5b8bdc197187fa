/*
 * Looks the setting up anew on each call, counting an absent one as off, and logs every refusal so
 * a blocked hook leaves a trace.
 */
#include "game/throwing/DevelopmentShortcuts.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

bool DevelopmentShortcutsOn() {
  return engine::FindSetting(kDevelopmentSetting).value_or(false);
}

bool DevelopmentHookAllowed(std::string_view hook) {
  if (DevelopmentShortcutsOn()) return true;
  engine::Log::Error("PLAYER ERROR -> " + std::string(hook) +
                     " is a development hook: it runs only with the --dev option");
  return false;
}

}  // namespace game
