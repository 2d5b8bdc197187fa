#pragma once

#include <nlohmann/json.hpp>

#include "tests/engine/analytics/AnalyticsTestServer.h"

namespace engine::testing {

// What the product-analytics service checks of a batch before it takes any of it, after its
// published rules (HTTP V2): more than `most` events, or a body of 1 MB or more, is too large
// (413); every event needs an event_type and a device_id or user_id of at least 5 characters;
// time and session_id are whole numbers, insert_id a string and event_properties an object of
// at most 1,000 properties. Else the whole batch is refused with a 400 that names the events at
// fault by their index.
inline AnalyticsTestServer::Answer CheckedLikeTheService(const nlohmann::json& events,
                                                         std::size_t most) {
  if (events.size() > most || events.dump().size() >= 1000000)
    return {413, R"({"code":413,"error":"Payload too large"})"};
  const auto text = [](const nlohmann::json& event, const char* field) {
    return event.contains(field) && event[field].is_string() && !event[field].empty();
  };
  const auto longEnough = [](const nlohmann::json& event, const char* field) {
    return event.contains(field) && event[field].is_string() &&
           event[field].get<std::string>().size() >= 5;
  };
  nlohmann::json missing = nlohmann::json::array();
  nlohmann::json missingIds = nlohmann::json::array();
  nlohmann::json shortIds = nlohmann::json::array();
  nlohmann::json invalid = nlohmann::json::object();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const nlohmann::json& event = events[i];
    if (!text(event, "event_type")) missing.push_back(i);
    if (!event.contains("device_id") && !event.contains("user_id"))
      missingIds.push_back(i);
    else if (!longEnough(event, "device_id") && !longEnough(event, "user_id"))
      shortIds.push_back(i);
    for (const char* field : {"time", "session_id"})
      if (event.contains(field) && !event[field].is_number_integer()) invalid[field].push_back(i);
    if (event.contains("insert_id") && !event["insert_id"].is_string())
      invalid["insert_id"].push_back(i);
    if (event.contains("event_properties") &&
        (!event["event_properties"].is_object() || event["event_properties"].size() > 1000))
      invalid["event_properties"].push_back(i);
  }
  if (missing.empty() && missingIds.empty() && shortIds.empty() && invalid.empty())
    return {200, nlohmann::json{{"code", 200}, {"events_ingested", events.size()}}.dump()};
  nlohmann::json body = {{"code", 400}, {"error", "Request missing required field"}};
  if (!missing.empty()) body["events_with_missing_fields"]["event_type"] = missing;
  if (!missingIds.empty()) body["events_with_missing_fields"]["device_id"] = missingIds;
  if (!shortIds.empty()) body["events_with_invalid_id_lengths"] = {{"device_id", shortIds}};
  if (!invalid.empty()) body["events_with_invalid_fields"] = invalid;
  return {400, body.dump()};
}

}  // namespace engine::testing
