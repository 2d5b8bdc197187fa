#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Seconds since 1970 (UTC) of a date as HTTP headers write it ("Wed, 21 Oct 2015 07:28:00 GMT"
// and the older forms); none when the text is no date. 64 bits everywhere, so a far year is a
// far time and not a wrapped one.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace engine
