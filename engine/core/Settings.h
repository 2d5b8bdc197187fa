#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A setting of the player program, from the running engine's configuration.
std::optional<std::string> FindSetting(std::string_view name);

// Whether the player program runs without a window: services then use their null devices.
bool IsHeadless();

}  // namespace engine
