#include "engine/content/BuildList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempDir;

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::trunc) << text;
}

struct BadList {
  const char* text;
  const char* line;
};

// Build lists that give the game no scene to start with. Each is one content error line and an
// empty list, never a list the game would start from in silence (found by scripts/fuzz
// build_list).
const std::vector<BadList> kBadLists = {
    {R"({ "scenes": [] })",
     "CONTENT ERROR -> build.json /scenes: expected an array of scene paths, the boot scene first"},
    {R"({ "scenes": {} })",
     "CONTENT ERROR -> build.json /scenes: expected an array of scene paths, the boot scene first"},
    {R"({ "scenes": ["scenes/Boot.json"], "extra": 1 })",
     "CONTENT ERROR -> build.json /extra: expected an object with a \"scenes\" array of scene "
     "paths"},
};

TEST(BuildListTest, AListWithoutAScenePathIsOneContentErrorLine) {
  for (const BadList& bad : kBadLists) {
    SCOPED_TRACE(bad.text);
    TempDir root;
    std::filesystem::create_directory(root.path() / "scenes");
    WriteText(root.path() / "scenes" / "Boot.json", R"({ "objects": [] })");
    WriteText(root.path() / "build.json", bad.text);
    LogCapture log;

    EXPECT_EQ(BuildList::Read(root.path()).count(), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{bad.line});
  }
}

}  // namespace
}  // namespace engine
