#include "engine/content/ContentError.h"

#include <string>

namespace engine {
namespace {

// Keys and paths come from the file as written, where JSON allows any character: control
// characters are spelled as JSON spells them, so the report stays one whole line (a NUL would
// cut it short, a newline would make two).
void AppendPrintable(std::string& line, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
      continue;
    }
    line += "\\u00";
    line += kHex[byte >> 4];
    line += kHex[byte & 0xf];
  }
}

std::string ErrorLine(std::string_view file, std::string_view location, std::string_view expected) {
  std::string line = "CONTENT ERROR -> ";
  AppendPrintable(line, file);
  if (!location.empty()) {
    line += ' ';
    AppendPrintable(line, location);
  }
  line += ": expected ";
  AppendPrintable(line, expected);
  return line;
}

}  // namespace

ContentError::ContentError(std::string_view file, std::string_view location,
                           std::string_view expected)
    : std::runtime_error(ErrorLine(file, location, expected)) {}

}  // namespace engine
