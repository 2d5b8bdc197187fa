/*
 * Checks one event against the service's rules and reports the first one broken.
 * GameAnalyticsRuleBroken runs its checks through a single EventFieldRules object in stages: the
 * annotations common to all events come first, then the fields of the event's category. It returns
 * between stages once something is broken, so the category is known to be valid when its own
 * fields are looked at. The small predicates decide the shape of single text fields.
 */
#include "engine/analytics/GameAnalyticsRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/analytics/EventFieldRules.h"

namespace engine {
namespace {

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "3f9c0a12-..." in lower case: 8-4-4-4-12 hexadecimal digits.
bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, and 32 digits
    // with 4 dashes make the 36 characters.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !IsLowerHex(text[i])) return false;
  }
  return true;
}

// "12", "22.04", "6.1.0": up to three parts of one to five digits.
bool IsRelease(std::string_view text) {
  int parts = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    // The cast matters because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      // "digits" is the length of the current part, and a part is counted at its first digit.
      // "22.04" ends with two parts; "1..2" fails at the second dot, where the length is 0.
      if (digits++ == 0) ++parts;
      if (digits > 5) return false;
    } else if (c != '.' || digits == 0) {
      return false;
    } else {
      digits = 0;
    }
  }
  return parts >= 1 && parts <= 3 && digits > 0;
}

bool IsCurrency(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// One part of a business event's id: 1 to 64 letters, digits, spaces and - _ . ( ) ! ?
bool IsItemPart(std::string_view text) {
  constexpr std::string_view kMarks = " -_.()!?";
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [&](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           kMarks.find(c) != std::string_view::npos;
  });
}

bool IsItemId(std::string_view text) {
  // Splits at the first colon. A colon is not among the marks of IsItemPart, so "a:b:c" fails on
  // its second part, "b:c".
  const std::size_t colon = text.find(':');
  return colon != std::string_view::npos && IsItemPart(text.substr(0, colon)) &&
         IsItemPart(text.substr(colon + 1));
}

bool IsSdkName(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A string field's text; empty when it is missing or no string.
std::string TextOf(const nlohmann::json& event, std::string_view field) {
  // The type is tested first because get<std::string> throws on a value that is no string.
  const auto found = event.find(field);
  return found != event.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string GameAnalyticsRuleBroken(const nlohmann::json& event, std::string_view /*text*/) {
  EventFieldRules rules(event);
  if (!rules.broken().empty()) return rules.broken();
  const std::string platform = TextOf(event, "platform");
  // The platform's name, a space and its release: "linux 12".
  const auto isOsVersion = [&](std::string_view text) {
    // The second half runs only when the prefix matched, so substr starts inside the text or at
    // its end and cannot throw. For "linux 12" it gets "12".
    return text.starts_with(platform + " ") && IsRelease(text.substr(platform.size() + 1));
  };
  rules.Integer("v", 2, 2)
      .Text("user_id", 1)
      .Integer("client_ts", 1'000'000'000, 99'999'999'999)  // seconds, 10 or 11 digits
      .OneOf("sdk_version", {"rest api v2"})
      .Text("platform", 1)
      .Shaped("os_version", isOsVersion, "the platform, a space and its release (\"linux 12\")")
      .Text("manufacturer", 1)
      .Text("device", 1)
      .Shaped("session_id", IsUuid, "a UUID in lower case")
      .Integer("session_num", 1)
      .Text("build", 1, 32)
      .OneOf("category", {"user", "session_end", "business", "ads"});
  if (!rules.broken().empty()) return rules.broken();
  const std::string category = TextOf(event, "category");
  // A "user" event has no fields of its own, so it passes with the annotations alone.
  if (category == "session_end") rules.Integer("length", 0);
  // The amount's range is that of the std::int32_t NewBusinessEvent takes, negative values
  // included. The cart type is optional because that method leaves out an empty one.
  if (category == "business")
    rules.Shaped("currency", IsCurrency, "an ISO 4217 code of three capital letters")
        .Integer("amount", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max())
        .Shaped("event_id", IsItemId,
                "\"itemType:itemId\", each 1 to 64 letters, digits, spaces or - _ . ( ) ! ?")
        .Integer("transaction_num", 0)
        .OptionalText("cart_type", 1, 32);
  if (category == "ads") {
    // Narrower than AdAction and AdType: events named "undefined", "request" or "loaded" by NameOf
    // are refused here.
    rules.OneOf("ad_action", {"clicked", "show", "failed_show", "reward_received"})
        .OneOf("ad_type",
               {"video", "rewarded_video", "playable", "interstitial", "offer_wall", "banner"})
        .Shaped("ad_sdk_name", IsSdkName, "a name in lower-case letters")
        .Text("ad_placement", 1, 64)
        .OptionalOneOf("ad_fail_show_reason", {"unknown", "offline", "no_fill", "internal_error",
                                               "invalid_request", "unable_to_precache"})
        .OptionalInteger("ad_duration", 0)
        .OptionalBoolean("ad_first");
    // The rule goes one way only: a "failed_show" without a reason passes.
    if (event.contains("ad_fail_show_reason") && TextOf(event, "ad_action") != "failed_show")
      rules.Holds(
          "ad_fail_show_reason: expected only with the ad_action \"failed_show\", got it "
          "with \"" +
          TextOf(event, "ad_action") + "\"");
  }
  return rules.broken();
}

}  // namespace engine
