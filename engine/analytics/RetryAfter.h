#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The wait a "Retry-After" header asks for: whole seconds, or an HTTP date measured from
// `now` (seconds since 1970). Nothing for a value that is neither; a date already past asks for no
// wait.
std::optional<std::chrono::milliseconds> ParseRetryAfter(std::string_view value, std::int64_t now);

}  // namespace engine
