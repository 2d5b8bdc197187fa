#include "engine/content/JsonText.h"

#include <algorithm>

namespace engine {
namespace {

// "line:column", both from 1, of the character at `offset`.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t lastNewline = before.rfind('\n');
  const std::size_t column =
      lastNewline == std::string_view::npos ? offset + 1 : offset - lastNewline;
  return std::to_string(line) + ":" + std::to_string(column);
}

// The library's description of a syntax error without its own position prefix, which counts
// columns differently once comments are skipped.
std::string_view SyntaxDetail(std::string_view message) {
  const std::size_t column = message.find("column ");
  const std::size_t colon = message.find(": ", column == std::string_view::npos ? 0 : column);
  return colon == std::string_view::npos ? message : message.substr(colon + 2);
}

// Where the text that begins at `at` stops being skipped: past a string, or past a comment
// where comments are allowed; `at` itself for anything else.
std::size_t SkipStringOrComment(std::string_view text, std::size_t at, JsonComments comments) {
  if (text[at] == '"') {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] == '\\')
        ++i;
      else if (text[i] == '"')
        return i + 1;
    }
    return text.size();
  }
  if (comments == JsonComments::Allowed && text[at] == '/' && at + 1 < text.size()) {
    if (text[at + 1] == '/') return std::min(text.find('\n', at), text.size());
    if (text[at + 1] == '*') {
      const std::size_t end = text.find("*/", at + 2);
      return end == std::string_view::npos ? text.size() : end + 2;
    }
  }
  return at;
}

}  // namespace

std::optional<JsonProblem> NestingTooDeep(std::string_view text, JsonComments comments) {
  int depth = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t skipped = SkipStringOrComment(text, at, comments); skipped != at) {
      at = skipped;
      continue;
    }
    const char c = text[at];
    if ((c == '[' || c == '{') && ++depth > kMaxJsonDepth)
      return JsonProblem{
          LineAndColumn(text, at),
          "arrays and objects nested at most " + std::to_string(kMaxJsonDepth) + " levels deep"};
    if (c == ']' || c == '}') --depth;
    ++at;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonComments comments,
                                        JsonProblem& problem) {
  if (std::optional<JsonProblem> tooDeep = NestingTooDeep(text, comments)) {
    problem = std::move(*tooDeep);
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text, nullptr, true, comments == JsonComments::Allowed);
  } catch (const nlohmann::json::parse_error& error) {
    // `byte` counts the characters read, so the offending one sits just before it.
    const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    problem = {LineAndColumn(text, offset),
               "valid JSON (" + std::string(SyntaxDetail(error.what())) + ")"};
  } catch (const nlohmann::json::exception& error) {
    // A number too large for any type: the reader names the text, so it is found again.
    const std::string_view message = error.what();
    const std::size_t prefix = message.find("] ");
    const std::string detail(prefix == std::string_view::npos ? message
                                                              : message.substr(prefix + 2));
    const std::size_t quote = detail.find('\'');
    const std::size_t end = quote == std::string::npos ? quote : detail.find('\'', quote + 1);
    const std::size_t at = end == std::string::npos
                               ? std::string::npos
                               : text.find(detail.substr(quote + 1, end - quote - 1));
    problem = {at == std::string::npos ? "" : LineAndColumn(text, at),
               "valid JSON (" + detail + ")"};
  }
  return std::nullopt;
}

}  // namespace engine
