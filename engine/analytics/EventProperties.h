#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {

// What an analytics event may carry: a map of named values, each a 32-bit integer or a string.
using PropertyValue = std::variant<std::int32_t, std::string>;
using EventProperties = std::map<std::string, PropertyValue>;

nlohmann::json ToJson(const EventProperties& properties);

// Compact JSON text of `value`. Text that is not UTF-8 is mended instead of thrown about: an
// analytics event must never stop the game.
std::string DumpJson(const nlohmann::json& value);

}  // namespace engine
