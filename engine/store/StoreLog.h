#pragma once

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

// Writes one store error line in the house style: "<SERVICE> <METHOD> ERROR -> <detail>", where
// the detail is the concatenation of `detail`.
template <typename... Parts>
void LogStoreError(std::string_view service, std::string_view method, const Parts&... detail) {
  std::string line;
  for (std::string_view part : {service, std::string_view(" "), method,
                                std::string_view(" ERROR -> "), std::string_view(detail)...}) {
    line += part;
  }
  Log::Error(line);
}

}  // namespace engine
