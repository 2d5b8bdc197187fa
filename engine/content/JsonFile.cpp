#include "engine/content/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentError.h"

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

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& contentRoot, std::string_view file) {
  const std::filesystem::path path = contentRoot / file;
  std::error_code ignored;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ignored) || !in)
    throw ContentError(file, "", "a readable file");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& error) {
    // `byte` counts the characters read, so the offending one sits just before it.
    const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
    throw ContentError(file, LineAndColumn(text, offset),
                       "valid JSON (" + std::string(SyntaxDetail(error.what())) + ")");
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
    throw ContentError(file, at == std::string::npos ? "" : LineAndColumn(text, at),
                       "valid JSON (" + detail + ")");
  }
}

}  // namespace engine
