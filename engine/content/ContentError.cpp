#include "engine/content/ContentError.h"

namespace engine {
namespace {

std::string ErrorLine(std::string_view file, std::string_view location, std::string_view expected) {
  std::string line = "CONTENT ERROR -> ";
  line += file;
  if (!location.empty()) {
    line += ' ';
    line += location;
  }
  line += ": expected ";
  line += expected;
  return line;
}

}  // namespace

ContentError::ContentError(std::string_view file, std::string_view location,
                           std::string_view expected)
    : std::runtime_error(ErrorLine(file, location, expected)) {}

}  // namespace engine
