#include "engine/analytics/HttpDate.h"

#include <ctime>
#include <string>

#include "engine/analytics/CurlLibrary.h"

namespace engine {

// libcurl reads every form of date servers are known to send.
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  const CurlLibrary* curl = Curl();
  if (curl == nullptr) return std::nullopt;
  const std::time_t date = curl->getdate(std::string(text).c_str(), nullptr);
  if (date == -1) return std::nullopt;
  return date;
}

}  // namespace engine
