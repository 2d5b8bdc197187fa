#pragma once

#include <nlohmann/json.hpp>

#include "tests/engine/analytics/AnalyticsTestServer.h"

namespace engine::testing {

// What the product-analytics service checks of a batch before it takes any of it: more than
// `most` events is too large (413); every event needs an event_type and a device_id of at
// least 5 characters, else the whole batch is refused with a 400 that names the events at
// fault by their index.
inline AnalyticsTestServer::Answer CheckedLikeTheService(const nlohmann::json& events,
                                                         std::size_t most) {
  if (events.size() > most) return {413, R"({"code":413,"error":"Payload too large"})"};
  nlohmann::json missing = nlohmann::json::array();
  nlohmann::json shortIds = nlohmann::json::array();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json& event = events[i];
    if (!event.contains("event_type") || !event["event_type"].is_string() ||
        event["event_type"].empty())
      missing.push_back(i);
    if (!event.contains("device_id") || !event["device_id"].is_string() ||
        event["device_id"].get<std::string>().size() < 5)
      shortIds.push_back(i);
  }
  if (missing.empty() && shortIds.empty())
    return {200, nlohmann::json{{"code", 200}, {"events_ingested", events.size()}}.dump()};
  nlohmann::json body = {{"code", 400}, {"error", "Request missing required field"}};
  if (!missing.empty()) body["events_with_missing_fields"] = {{"event_type", missing}};
  if (!shortIds.empty()) body["events_with_invalid_id_lengths"] = {{"device_id", shortIds}};
  return {400, body.dump()};
}

}  // namespace engine::testing
