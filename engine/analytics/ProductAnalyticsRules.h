#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The product-analytics service's published rules for one event of its HTTP V2 upload, as it
// is queued and as `text`, the JSON it is sent as: empty when the service would take it, else the
// first rule it breaks, as
// "<field>: expected <rule>, got <value>".
std::string ProductAnalyticsRuleBroken(const nlohmann::json& event, std::string_view text);

}  // namespace engine
