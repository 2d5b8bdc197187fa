#include "engine/analytics/HttpDate.h"

#include <curl/curl.h>

#include <ctime>
#include <string>

namespace engine {

// libcurl reads every form of date servers are known to send.
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  const std::time_t date = curl_getdate(std::string(text).c_str(), nullptr);
  if (date == -1) return std::nullopt;
  return date;
}

}  // namespace engine
