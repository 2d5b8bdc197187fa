#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The game-analytics service's published rules for one event of the Collection API v2 (its
// JSON text is not needed), as it is queued (its default annotations and the fields of its
// category: user, session_end, business or ads): empty when the service would take it, else the
// first rule it breaks, as
// "<field>: expected <rule>, got <value>".
std::string GameAnalyticsRuleBroken(const nlohmann::json& event, std::string_view text);

}  // namespace engine
