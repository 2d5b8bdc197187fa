#include "engine/content/ContentError.h"

#include <string>

namespace engine {
namespace {

// How many characters each part of a line may show. Keys, values and paths come from the file
// as written and can be megabytes long; a line is read by a person, printed and drawn across the
// window, so a longer part keeps its start and its end around a mark.
constexpr std::size_t kMaxFileCharacters = 120;
constexpr std::size_t kMaxLocationCharacters = 120;
constexpr std::size_t kMaxExpectedCharacters = 240;
constexpr std::string_view kCutMark = "\u2026";

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7f;
}

// Where the character that starts at `at` ends: a UTF-8 sequence is one character, so a cut
// never splits it.
std::size_t CharacterEnd(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (static_cast<unsigned char>(text[at]) >= 0xC0)
    while (end < text.size() && end - at < 4 &&
           (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
      ++end;
  return end;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = CharacterEnd(text, at)) ++count;
  return count;
}

// Where the character numbered `index` starts.
std::size_t CharacterStart(std::string_view text, std::size_t index) {
  std::size_t at = 0;
  for (; index > 0 && at < text.size(); --index) at = CharacterEnd(text, at);
  return at;
}

// JSON allows any character in a key or a string: control characters are spelled as JSON
// spells them, so the report stays one whole line (a NUL would cut it short, a newline would
// make two).
void AppendPrintable(std::string& line, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControl(byte)) {
      line += c;
      continue;
    }
    line += "\\u00";
    line += kHex[byte >> 4];
    line += kHex[byte & 0xf];
  }
}

// `text` printable, cut in its middle to at most `limit` characters (the mark among them).
void AppendCut(std::string& line, std::string_view text, std::size_t limit) {
  const std::size_t count = CharacterCount(text);
  if (count <= limit) {
    AppendPrintable(line, text);
    return;
  }
  const std::size_t head = (limit - 1) / 2;
  const std::size_t tail = limit - 1 - head;
  AppendPrintable(line, text.substr(0, CharacterStart(text, head)));
  line += kCutMark;
  AppendPrintable(line, text.substr(CharacterStart(text, count - tail)));
}

std::string ErrorLine(std::string_view file, std::string_view location, std::string_view expected) {
  std::string line = "CONTENT ERROR -> ";
  AppendCut(line, file, kMaxFileCharacters);
  if (!location.empty()) {
    line += ' ';
    AppendCut(line, location, kMaxLocationCharacters);
  }
  line += ": expected ";
  AppendCut(line, expected, kMaxExpectedCharacters);
  return line;
}

}  // namespace

ContentError::ContentError(std::string_view file, std::string_view location,
                           std::string_view expected)
    : std::runtime_error(ErrorLine(file, location, expected)) {}

}  // namespace engine
