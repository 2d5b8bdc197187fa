/*
 * Tests the function that fills placeholders in UI texts: a key such as level selects each
 * `<level/>` in the text, and the parameter takes its place. A table covers string parameters and
 * a separate test covers how numbers are written.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/TextParser.h"

namespace game {
namespace {

// `key` is the bare name, without the brackets and slash that surround it in `text`.
struct ParseCase {
  const char* key;
  const char* text;
  const char* param;
  const char* expected;
};

class ParseTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTextTest, ReplacesEveryExactPlaceholder) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(TextParser::ParseText(c.key, c.text, std::string(c.param)), c.expected);
}

// A match needs the exact spelling, so a capital letter, a missing slash or a longer name leaves
// the text as it was. Two adjacent placeholders with 7 give 77, and an empty parameter removes the
// placeholder.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseTextTest,
    ::testing::Values(ParseCase{"level", "LEVEL <level/>", "3", "LEVEL 3"},
                      ParseCase{"level", "LEVEL <Level/>", "3", "LEVEL <Level/>"},
                      ParseCase{"level", "<level/> of <level/>", "2", "2 of 2"},
                      ParseCase{"level", "<level/><level/>", "7", "77"},
                      ParseCase{"level", "no placeholder", "3", "no placeholder"},
                      ParseCase{"level", "LEVEL <level>", "3", "LEVEL <level>"},
                      ParseCase{"level", "<levelCurrent/>", "3", "<levelCurrent/>"},
                      ParseCase{"levelNext", "NEXT <levelNext/>!", "2", "NEXT 2!"},
                      ParseCase{"reward", "+<reward/>", "", "+"}, ParseCase{"reward", "", "5", ""},
                      // A parameter that looks like a placeholder is not filled again.
                      ParseCase{"level", "<level/>", "<level/>", "<level/>"}));

TEST(ParseTextTest, NumbersAreWrittenInTheirPlainDecimalForm) {
  EXPECT_EQ(TextParser::ParseText("level", "L<level/>", 3), "L3");
  EXPECT_EQ(TextParser::ParseText("level", "L<level/>", -12), "L-12");
  // A whole float loses its fraction, so 58.0 gives 58, and 0.1 appears without the digits of its
  // binary rounding.
  EXPECT_EQ(TextParser::ParseText("reward", "+<reward/>", 0.0f), "+0");
  EXPECT_EQ(TextParser::ParseText("reward", "+<reward/>", 58.0f), "+58");
  EXPECT_EQ(TextParser::ParseText("reward", "+<reward/>", 2.5f), "+2.5");
  EXPECT_EQ(TextParser::ParseText("reward", "+<reward/>", 0.1f), "+0.1");
}

}  // namespace
}  // namespace game
