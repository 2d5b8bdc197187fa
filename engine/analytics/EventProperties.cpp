/*
 * Puts each property's value into a JSON object under its name, and writes JSON values out as
 * text.
 */
#include "engine/analytics/EventProperties.h"

namespace engine {

nlohmann::json ToJson(const EventProperties& properties) {
  // Starts as an object so that an empty map gives {} and not null.
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [name, value] : properties)
    std::visit([&, &name = name](const auto& v) { object[name] = v; }, value);
  return object;
}

std::string DumpJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
