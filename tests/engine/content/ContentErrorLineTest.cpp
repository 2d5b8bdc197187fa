/*
 * Checks that a content error line stays short however long the text it quotes. The parameterized
 * test builds `ContentError` directly and compares the whole line, which pins down where each part
 * is cut. The second test goes through `ContentLibrary` with files of several megabytes, and
 * checks the start, the length and the cut mark of the line that reaches the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

struct LineCase {
  const char* name;
  std::string file;
  // May be empty, as in `LongFileName`; the line then goes from the file straight to the colon,
  // with no space between.
  std::string location;
  std::string expected;
  std::string line;
};

// Prints just the name, as other fields can hold up to a million characters.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ContentErrorLineTest : public ::testing::TestWithParam<LineCase> {};

// The mark counts as part of the first half. In `LongKey` the location keeps "/objects/0/" (11
// characters) and 48 of the k's, which with the mark makes 60; the last 59 k's and the z make the
// other 60. Lengths are in characters, not bytes, and are measured before control characters are
// spelled out, so a finished part can be longer than its limit.
TEST_P(ContentErrorLineTest, EachPartIsCutToAReadableLength) {
  const LineCase& c = GetParam();
  EXPECT_EQ(ContentError(c.file, c.location, c.expected).what(), c.line);
}

// A file and a location show 120 characters at most, what was expected 240: the first half,
// a mark, the last half.
INSTANTIATE_TEST_SUITE_P(
    Lines, ContentErrorLineTest,
    ::testing::Values(
        LineCase{"ShortPartsAsWritten", "scenes/a.json", "/objects/0", "a number",
                 "CONTENT ERROR -> scenes/a.json /objects/0: expected a number"},
        LineCase{"ExactlyAtTheLimit", "f.json", "/" + Repeat("k", 119), "a number",
                 "CONTENT ERROR -> f.json /" + Repeat("k", 119) + ": expected a number"},
        LineCase{"LongKey", "f.json", "/objects/0/" + Repeat("k", 1000000) + "z", "an object key",
                 "CONTENT ERROR -> f.json /objects/0/" + Repeat("k", 48) + "\u2026" +
                     Repeat("k", 59) + "z: expected an object key"},
        LineCase{"LongQuotedValue", "f.json", "/clip",
                 "a file (" + Repeat("v", 500000) + " does not exist)",
                 "CONTENT ERROR -> f.json /clip: expected a file (" + Repeat("v", 111) + "\u2026" +
                     Repeat("v", 104) + " does not exist)"},
        LineCase{"LongFileName", Repeat("d/", 100) + "x.json", "", "a readable file",
                 "CONTENT ERROR -> " + Repeat("d/", 29) + "d\u2026" + Repeat("d/", 27) +
                     "x.json: expected a readable file"},
        // A cut never splits a character written in more than one byte.
        LineCase{"MultiByteCharacters", "f.json", "/" + Repeat("\u00e9", 300), "a number",
                 "CONTENT ERROR -> f.json /" + Repeat("\u00e9", 58) + "\u2026" +
                     Repeat("\u00e9", 60) + ": expected a number"},
        // Control characters are still spelled out after a cut.
        LineCase{"ControlCharactersAroundTheCut", "f.json", "/\n" + Repeat("k", 300) + "\t",
                 "a number",
                 "CONTENT ERROR -> f.json /\\u000a" + Repeat("k", 57) + "\u2026" + Repeat("k", 59) +
                     "\\u0009: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files whose error line once quoted megabytes: each is now one short line that still names the
// file and where in it.
struct HugeQuote {
  const char* name;
  std::string text;
  // Only the beginning is compared, up to a little way into the quoted text. For `UnescapedString`
  // it includes the column: 16 characters stand before the x's and there are 4194304 of them, so
  // the control character is at 4194321.
  std::string lineStart;
};

TEST(ContentErrorLineTest, ALineQuotingAHugeKeyValueOrTokenStaysShort) {
  const std::string huge = Repeat("x", 4 * 1024 * 1024);
  const std::vector<HugeQuote> files = {
      {"Key", R"({ "objects": [ { "id": "a", ")" + huge + R"(": 1 } ] })",
       "CONTENT ERROR -> huge.json /objects/0/xxx"},
      {"TemplatePath", R"({ "objects": [ { "id": "a", "template": ")" + huge + R"(" } ] })",
       "CONTENT ERROR -> huge.json /objects/0/template: expected the path of a file in the "
       "content folder (xxx"},
      {"UnescapedString", R"({ "objects": [ ")" + huge + "\x01\" ] }",
       "CONTENT ERROR -> huge.json 1:4194321: expected valid JSON (syntax error while parsing "
       "value - invalid string: control character U+0001 (SOH)"},
  };
  for (const HugeQuote& file : files) {
    SCOPED_TRACE(file.name);
    // A new folder and a new log for each file, so the count of one line below belongs to this
    // file alone.
    testing::TempDir content;
    std::ofstream(content.path() / "huge.json") << file.text;
    testing::LogCapture log;
    EXPECT_FALSE(ContentLibrary(content.path()).ReadObjects("huge.json"));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines().front();
    EXPECT_EQ(line.substr(0, file.lineStart.size()), file.lineStart);
    // Parts at their limits of 120, 120 and 240 make 480 characters. The fixed words and the extra
    // bytes of the marks still fit below 600.
    EXPECT_LT(line.size(), 600u);
    // Proves that something was really cut, and that the line is not short merely because it left
    // the quote out.
    EXPECT_NE(line.find("\u2026"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
