/*
 * Reads the init answer field by field, testing each type before taking the value, so a malformed
 * answer leaves defaults.
 */
#include "engine/analytics/GameAnalyticsInit.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

namespace engine {
namespace {

// Seconds since the epoch that a clock could show: up to the year 9999.
constexpr double kLatestTimestamp = 253402300799.0;

}  // namespace

GameAnalyticsInit ReadGameAnalyticsInit(std::string_view answer) {
  GameAnalyticsInit init;
  JsonProblem ignored;
  // Text that does not parse becomes null, which the next test turns away.
  const nlohmann::json body = ParseJson(answer, JsonComments::Refused, ignored).value_or(nullptr);
  if (!body.is_object()) return init;
  const auto enabled = body.find("enabled");
  if (enabled == body.end() || !enabled->is_boolean()) return init;
  init.readable = true;
  init.enabled = enabled->get<bool>();
  const auto serverTs = body.find("server_ts");
  if (serverTs != body.end() && serverTs->is_number()) {
    const double seconds = serverTs->get<double>();
    // Checked before the cast, which is undefined for a double outside the integer's range;
    // 1766445000.7 becomes 1766445000.
    if (std::isfinite(seconds) && seconds > 0.0 && seconds <= kLatestTimestamp)
      init.serverTs = static_cast<std::int64_t>(seconds);
  }
  return init;
}

}  // namespace engine
