/*
 * Feeds the content library levels and stage lists that could not be played and expects each to be
 * refused with one exact error. Every case writes a level file and a scene whose LevelManager
 * takes its stages from the case, then reads the scene. The expected text names the file and the
 * JSON path of the bad value, so it depends on the layout of the JSON that the test body writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// One refused input. The level and stages texts are pasted into the JSON as they are, so each must
// be valid JSON at its place.
struct BadLevels {
  const char* name;
  std::string level;   // fields of levels/l.json
  std::string stages;  // the LevelManager's "stages"
  std::string error;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadLevels.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const BadLevels& bad, std::ostream* out) {
  *out << bad.name;
}

// Must stay above the table: objects in one source file are initialised in order, and the table
// copies this string.
const std::string kOneStage = R"([{ "levelConfigs": [{ "asset": "levels/l.json" }] }])";

// In each case only one thing is wrong, as the test expects exactly one error. A bad level value
// is reported against the level's own file, although reading starts at the scene.
const BadLevels kBadLevels[] = {
    {"NoEnemies", R"("enemysCount": 0)", kOneStage,
     "CONTENT ERROR -> levels/l.json /fields/enemysCount: expected a number of enemies to kill "
     "from 1 to 100"},
    {"AbsurdEnemies", R"("enemysCount": 100000)", kOneStage,
     "CONTENT ERROR -> levels/l.json /fields/enemysCount: expected a number of enemies to kill "
     "from 1 to 100"},
    {"NegativeSupply", R"("maxDynamitsCount": -1)", kOneStage,
     "CONTENT ERROR -> levels/l.json /fields/maxDynamitsCount: expected a number of dynamites "
     "from 0 to 100"},
    {"EmptyStage", R"("enemysCount": 3)", R"([{ "levelConfigs": [] }])",
     "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/stages/0/levelConfigs: "
     "expected at least one level"},
    {"NullLevel", R"("enemysCount": 3)", R"([{ "levelConfigs": [null] }])",
     "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/stages/0/levelConfigs/0: "
     "expected a level, not null"},
    {"NoStages", R"("enemysCount": 3)", "[]",
     "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/stages: expected at least "
     "one stage"},
};

class LevelContentTest : public ::testing::TestWithParam<BadLevels> {};

TEST_P(LevelContentTest, LevelsThatCannotBePlayedAreContentErrors) {
  engine::testing::TempDir content;
  // An output stream does not create missing directories, so both must exist before the files are
  // written.
  std::filesystem::create_directories(content.path() / "levels");
  std::filesystem::create_directories(content.path() / "scenes");
  std::ofstream(content.path() / "levels/l.json")
      << R"({ "type": "LevelConfiguration", "fields": { )" << GetParam().level << " } }";
  std::ofstream(content.path() / "scenes/s.json")
      << R"({ "objects": [{ "id": "levels", "components": [{ "type": "LevelManager",
            "fields": { "stages": )"
      << GetParam().stages << " } }] }] }";
  engine::testing::TestEngine game;
  // Capturing starts before the read, because the error is logged while the scene is being read.
  engine::testing::LogCapture log;
  engine::ContentLibrary library(content.path());
  EXPECT_FALSE(library.ReadObjects("scenes/s.json").has_value());
  EXPECT_EQ(log.errors(), std::vector<std::string>{GetParam().error});
}

// gtest allows only letters, digits and underscores in these names and requires them to be unique,
// which limits what a case's name may be.
INSTANTIATE_TEST_SUITE_P(Cases, LevelContentTest, ::testing::ValuesIn(kBadLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
