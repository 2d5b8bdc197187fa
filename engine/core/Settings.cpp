#include "engine/core/Settings.h"

#include "engine/core/Engine.h"

namespace engine {

std::optional<std::string> FindSetting(std::string_view name) {
  const auto& settings = Engine::Current().config().settings;
  const auto found = settings.find(std::string(name));
  if (found == settings.end()) return std::nullopt;
  return found->second;
}

bool IsHeadless() {
  return FindSetting("headless") == "1";
}

}  // namespace engine
