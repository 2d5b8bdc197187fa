#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using namespace std::string_literals;

struct FuzzedFile {
  std::string text;
  std::string error;
};

// Files that scripts/fuzz (level) found to break the one error line: a key or a path with a
// control character in it was copied into the line as it stood, so a NUL cut the line short
// before "expected" and a newline would have made two. They are spelled as JSON spells them.
const std::vector<FuzzedFile> kFuzzedFiles = {
    {R"({ "objects": [], "fS\u00000onItNS0ields": {} })",
     R"(CONTENT ERROR -> fuzzed.json /fS\u00000onItNS0ields: expected an object with an "objects" array)"},
    {R"({ "objects": [ { "id": "car", "na\nme": "x" } ] })",
     R"(CONTENT ERROR -> fuzzed.json /objects/0/na\u000ame: expected an object key: id, name, tag, )"
     R"(layer, active, parent, position, rotation, scale or components)"},
    {R"({ "objects": [ { "id": "car", "template": "templates/a\tb\u001b.json" } ] })",
     R"(CONTENT ERROR -> fuzzed.json /objects/0/template: expected the path of a file in the )"
     R"(content folder (templates/a\u0009b\u001b.json does not exist))"},
};

bool HasControlCharacter(const std::string& line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

TEST(FuzzedContentTest, AKeyOrPathWithControlCharactersIsReportedOnOneWholeLine) {
  for (const FuzzedFile& fuzzed : kFuzzedFiles) {
    SCOPED_TRACE(fuzzed.text);
    testing::TempDir content;
    std::ofstream(content.path() / "fuzzed.json") << fuzzed.text;
    testing::LogCapture log;

    EXPECT_FALSE(ContentLibrary(content.path()).ReadObjects("fuzzed.json"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front(), fuzzed.error);
    EXPECT_FALSE(HasControlCharacter(log.lines().front()));
  }
}

}  // namespace
}  // namespace engine
