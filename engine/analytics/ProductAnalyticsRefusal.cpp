/*
 * Reads a refusal leniently: a member that is absent or of the wrong type is skipped and the rest
 * still counts. The lists of refused events are merged into one map by batch index, so an event
 * named in several lists has a single entry with all its reasons.
 */
#include "engine/analytics/ProductAnalyticsRefusal.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"

namespace engine {
namespace {

// A batch holds at most a few hundred events; an index past this is nobody's.
constexpr std::uint64_t kLargestIndex = 1u << 20;

// Adds `why` to each listed event and keeps reasons already there: event 3 listed under missing
// "time" and then invalid "platform" ends as "missing time, invalid platform".
void Name(ProductAnalyticsRefusal& refusal, const nlohmann::json& indices, const std::string& why) {
  if (!indices.is_array()) return;
  for (const nlohmann::json& index : indices) {
    // Negative, fractional and non-numeric entries are skipped one by one; the valid ones beside
    // them still count.
    if (!index.is_number_unsigned() || index.get<std::uint64_t>() > kLargestIndex) continue;
    std::string& reason = refusal.events[index.get<std::size_t>()];
    if (!reason.empty()) reason += ", ";
    reason += why;
  }
}

// {"field": [indices], ...}: each field says what is wrong with the events it lists.
void NameByField(ProductAnalyticsRefusal& refusal, const nlohmann::json& answer, const char* member,
                 std::string_view what) {
  const auto found = answer.find(member);
  if (found == answer.end() || !found->is_object()) return;
  for (const auto& [field, indices] : found->items())
    Name(refusal, indices, std::string(what) + " " + field);
}

// "Invalid API key: ...", "missing_field": "api_key" and the like.
bool BlamesTheKey(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("api_key") != std::string::npos || text.find("api key") != std::string::npos;
}

}  // namespace

ProductAnalyticsRefusal ReadProductAnalyticsRefusal(std::string_view answer) {
  ProductAnalyticsRefusal refusal;
  JsonProblem ignored;
  // Text that does not parse becomes null here and leaves through the object test below with an
  // empty refusal.
  const nlohmann::json body = ParseJson(answer, JsonComments::Refused, ignored).value_or(nullptr);
  if (!body.is_object()) return refusal;
  if (const auto error = body.find("error"); error != body.end() && error->is_string())
    refusal.error = error->get<std::string>();
  if (const auto missing = body.find("missing_field");
      missing != body.end() && missing->is_string())
    refusal.error += (refusal.error.empty() ? "" : ": ") + missing->get<std::string>();
  // Comes after "missing_field" is appended, so a key named only there is noticed as well.
  refusal.refusedTheKey = BlamesTheKey(refusal.error);
  NameByField(refusal, body, "events_with_missing_fields", "missing");
  NameByField(refusal, body, "events_with_invalid_fields", "invalid");
  NameByField(refusal, body, "events_with_invalid_id_lengths", "too short or too long:");
  // This member is a plain list of indices with no field names, so it skips NameByField.
  if (const auto silenced = body.find("silenced_events"); silenced != body.end())
    Name(refusal, *silenced, "from a silenced device");
  return refusal;
}

}  // namespace engine
