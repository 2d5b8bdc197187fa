#pragma once

#include <string>

namespace game {

// Fills authored label texts: a label written as "LEVEL <level/>" gets the number put in place
// of <level/> when the screen shows it. Keys match exactly, case included.
class TextParser {
 public:
  static std::string ParseText(const std::string& keyWord, const std::string& text, int param);
  static std::string ParseText(const std::string& keyWord, const std::string& text,
                               const std::string& param);
  // Floats in their shortest decimal form: 3.5 reads "3.5", 3 reads "3".
  static std::string ParseText(const std::string& keyWord, const std::string& text, float param);

 private:
  static std::string Parser(const std::string& _key, const std::string& _text,
                            const std::string& _param);
};

}  // namespace game
