#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// What the product-analytics service says about a batch it refused as invalid (HTTP 400).
struct ProductAnalyticsRefusal {
  std::string error;                          // its own summary, empty when it gave none
  std::map<std::size_t, std::string> events;  // index in the batch -> what is wrong with it
  // The request's project key is missing or unknown: no event is at fault, and every one of
  // them would be refused alone as well.
  bool refusedTheKey = false;
};

// Reads the body of a 400 answer: the events it names in "events_with_invalid_fields",
// "events_with_missing_fields", "events_with_invalid_id_lengths" and "silenced_events", and its
// "error" and "missing_field", and whether those blame the project key. Anything else, bytes that
// are not JSON included, names no event; it never throws.
ProductAnalyticsRefusal ReadProductAnalyticsRefusal(std::string_view answer);

}  // namespace engine
