#include "engine/analytics/RetryAfter.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/analytics/HttpDate.h"

namespace engine {
namespace {

// The longest wait a server can ask for: a year, longer than any run.
constexpr long long kLongestWait = 365LL * 24 * 3600;

}  // namespace

std::optional<std::chrono::milliseconds> ParseRetryAfter(std::string_view value, std::int64_t now) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
    value.remove_suffix(1);
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long long seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // A number of seconds too long to hold is a wait longer than any run.
    if (error == std::errc::result_out_of_range || seconds > kLongestWait)
      seconds = kLongestWait;
    else if (error != std::errc() || end != value.data() + value.size())
      return std::nullopt;
    return std::chrono::seconds(seconds);
  }
  const std::optional<std::int64_t> due = ParseHttpDate(value);
  if (!due) return std::nullopt;
  // A date in a far year is the same wait as a number too long to hold: in milliseconds it
  // would not fit at all.
  if (*due <= now) return std::chrono::seconds(0);
  return std::chrono::seconds(std::min<std::int64_t>(*due - now, kLongestWait));
}

}  // namespace engine
