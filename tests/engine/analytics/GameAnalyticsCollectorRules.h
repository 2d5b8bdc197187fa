#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

namespace engine::testing {

// What the game-analytics collector checks of one event, after its published rules (the
// Collection API v2): the default annotations on every event and the fields of its category.
// Written here on its own, from the service's documentation, so that a test collector never
// judges the game by the game's own reading of the rules. Empty when the event passes, else the
// field at fault.
inline std::string GameAnalyticsCollectorProblem(const nlohmann::json& event) {
  static const std::regex uuid("^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$");
  static const std::regex release("^[0-9]{1,5}(\\.[0-9]{1,5}){0,2}$");
  static const std::regex currency("^[A-Z]{3}$");
  static const std::regex eventId("^[A-Za-z0-9 \\-_.()!?]{1,64}:[A-Za-z0-9 \\-_.()!?]{1,64}$");
  static const std::regex sdkName("^[a-z]+$");
  static const std::set<std::string> actions = {"clicked", "show", "failed_show",
                                                "reward_received"};
  static const std::set<std::string> types = {"video",        "rewarded_video", "playable",
                                              "interstitial", "offer_wall",     "banner"};
  static const std::set<std::string> reasons = {
      "unknown", "offline", "no_fill", "internal_error", "invalid_request", "unable_to_precache"};
  const auto text = [&](const char* field, std::size_t most) {
    return event.contains(field) && event[field].is_string() && !event[field].empty() &&
           event[field].get<std::string>().size() <= most;
  };
  const auto matches = [&](const char* field, const std::regex& pattern) {
    return text(field, 1000) && std::regex_match(event[field].get<std::string>(), pattern);
  };
  const auto whole = [&](const char* field) {
    return event.contains(field) && event[field].is_number_integer();
  };
  const auto wholeAtLeast = [&](const char* field, std::int64_t least) {
    return whole(field) && event[field].get<std::int64_t>() >= least;
  };
  if (!event.is_object()) return "not an object";
  if (!event.contains("v") || event["v"] != 2) return "v";
  for (const char* field : {"user_id", "manufacturer", "device", "platform", "category"})
    if (!text(field, 64)) return field;
  if (event.value("sdk_version", "") != "rest api v2") return "sdk_version";
  if (!text("build", 32)) return "build";
  if (!wholeAtLeast("client_ts", 1000000000) ||
      event["client_ts"].get<std::int64_t>() >= 100000000000)
    return "client_ts";
  if (!wholeAtLeast("session_num", 1)) return "session_num";
  if (!matches("session_id", uuid)) return "session_id";
  // The platform's name, a space and its release: "linux 12".
  const std::string platform = event["platform"];
  if (!text("os_version", 64) ||
      !event["os_version"].get<std::string>().starts_with(platform + " ") ||
      !std::regex_match(event["os_version"].get<std::string>().substr(platform.size() + 1),
                        release))
    return "os_version";
  const std::string category = event["category"];
  if (category == "user") return "";
  if (category == "session_end") return wholeAtLeast("length", 0) ? "" : "length";
  if (category == "business") {
    if (!whole("amount")) return "amount";
    if (!whole("transaction_num")) return "transaction_num";
    if (!matches("currency", currency)) return "currency";
    if (!matches("event_id", eventId)) return "event_id";
    // Left out when there is none: an empty one is no cart type.
    if (event.contains("cart_type") && !text("cart_type", 32)) return "cart_type";
    return "";
  }
  if (category == "ads") {
    if (!text("ad_action", 64) || !actions.contains(event["ad_action"])) return "ad_action";
    if (!text("ad_type", 64) || !types.contains(event["ad_type"])) return "ad_type";
    if (!matches("ad_sdk_name", sdkName)) return "ad_sdk_name";
    if (!text("ad_placement", 64)) return "ad_placement";
    if (event.contains("ad_duration") && !wholeAtLeast("ad_duration", 0)) return "ad_duration";
    if (event.contains("ad_first") && !event["ad_first"].is_boolean()) return "ad_first";
    if (event.contains("ad_fail_show_reason") &&
        (event["ad_action"] != "failed_show" || !text("ad_fail_show_reason", 64) ||
         !reasons.contains(event["ad_fail_show_reason"])))
      return "ad_fail_show_reason";
    return "";
  }
  return "category";
}

}  // namespace engine::testing
