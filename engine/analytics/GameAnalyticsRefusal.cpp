/*
 * Counts the entries in a 400 answer: an empty array gives 0, while unreadable text becomes null
 * and gives no count.
 */
#include "engine/analytics/GameAnalyticsRefusal.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

namespace engine {

std::optional<std::size_t> GameAnalyticsRefusedCount(std::string_view answer) {
  JsonProblem ignored;
  const nlohmann::json body = ParseJson(answer, JsonComments::Refused, ignored).value_or(nullptr);
  if (!body.is_array()) return std::nullopt;
  return body.size();
}

}  // namespace engine
