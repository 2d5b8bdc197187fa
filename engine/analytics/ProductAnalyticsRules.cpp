#include "engine/analytics/ProductAnalyticsRules.h"

#include <string_view>

#include "engine/analytics/EventFieldRules.h"
#include "engine/analytics/EventProperties.h"

namespace engine {
namespace {

// Every request must stay under 1 MB, so no event may come near it on its own.
constexpr std::size_t kLargestEvent = 1'000'000 - 1'000;
constexpr std::size_t kMostEventProperties = 1000;
constexpr std::size_t kShortestId = 5;

// The service needs a device or a user to file the event under.
std::string IdRule(const nlohmann::json& event) {
  for (const char* field : {"device_id", "user_id"}) {
    const auto id = event.find(field);
    if (id != event.end() && id->is_string() &&
        CharacterCount(id->get_ref<const std::string&>()) >= kShortestId)
      return {};
  }
  return "device_id or user_id: expected a string of at least 5 characters, got " +
         (event.contains("device_id") ? DumpJson(event["device_id"]) : std::string("nothing"));
}

}  // namespace

std::string ProductAnalyticsRuleBroken(const nlohmann::json& event, std::string_view text) {
  EventFieldRules rules(event);
  if (!rules.broken().empty()) return rules.broken();
  rules.Text("event_type", 1)
      .Holds(IdRule(event))
      .OptionalInteger("time", 0)
      .OptionalInteger("session_id", -1)
      .OptionalText("insert_id", 1)
      .OptionalObject("event_properties", kMostEventProperties)
      .OptionalObject("user_properties");
  for (const char* field : {"platform", "os_name", "os_version", "app_version"})
    rules.OptionalText(field, 0);
  if (!rules.broken().empty()) return rules.broken();
  if (text.size() > kLargestEvent)
    return "the event: expected less than 1 MB with the rest of its request, got " +
           std::to_string(text.size()) + " bytes";
  return {};
}

}  // namespace engine
