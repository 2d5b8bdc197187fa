#include "engine/analytics/GameAnalyticsRefusal.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<std::size_t> GameAnalyticsRefusedCount(std::string_view answer) {
  const nlohmann::json body = nlohmann::json::parse(answer, nullptr, false);
  if (!body.is_array()) return std::nullopt;
  return body.size();
}

}  // namespace engine
