/*
 * Turns the value into text where needed and puts it in place of every matching placeholder, in
 * one pass from left to right.
 */
#include "game/ui/TextParser.h"

#include "engine/core/NumberChars.h"

namespace game {

std::string TextParser::ParseText(const std::string& keyWord, const std::string& text, int param) {
  return Parser(keyWord, text, std::to_string(param));
}

std::string TextParser::ParseText(const std::string& keyWord, const std::string& text,
                                  const std::string& param) {
  return Parser(keyWord, text, param);
}

std::string TextParser::ParseText(const std::string& keyWord, const std::string& text,
                                  float param) {
  char digits[32];
  const auto written = engine::ToChars(digits, digits + sizeof digits, param);
  return Parser(keyWord, text, std::string(digits, written.ptr));
}

std::string TextParser::Parser(const std::string& _key, const std::string& _text,
                               const std::string& _param) {
  const std::string placeholder = "<" + _key + "/>";
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = _text.find(placeholder); at != std::string::npos;
       at = _text.find(placeholder, from)) {
    result.append(_text, from, at - from).append(_param);
    // The search goes on after the placeholder, so inserted text is not searched again. For key
    // "level" and value 7, "LEVEL <level/>" matches at 6 and `from` becomes 14, giving "LEVEL 7".
    from = at + placeholder.size();
  }
  // Adds the rest, which is the whole text when nothing matched.
  return result.append(_text, from, std::string::npos);
}

}  // namespace game
