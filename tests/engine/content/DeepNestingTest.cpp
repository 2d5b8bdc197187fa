/*
 * Checks that content nested too deeply is refused with one plain error instead of exhausting the
 * stack. The first suite puts a million nested arrays into a different content file per case,
 * reads it through the code that normally reads that file and compares the whole log with one
 * expected line. The second suite calls ParseJson directly with texts close to the limit of 256
 * levels, to pin down what counts as a level. Columns in the expected lines follow from how many
 * levels a file opens before the deep value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/content/BuildList.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A million arrays, one inside the other: 2 MB that a recursive walk or copy of the value would
// need a stack of megabytes for.
std::string DeepArrays() {
  constexpr std::size_t kLevels = 1000000;
  return std::string(kLevels, '[') + std::string(kLevels, ']');
}

// Binary mode keeps a newline a single byte on every platform, so the file holds exactly the text
// given.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The deep value sits on line 2 of its file, after `before` (which opens the levels around it).
std::string FileAround(const std::string& before, const std::string& after) {
  // The line break puts the first deep bracket in column 1, so the reported column is 257 minus
  // the levels that before has opened. A scene field sits inside an object, an array and an
  // object, which makes three levels, and 257 - 3 gives column 254.
  return before + "\n" + DeepArrays() + "\n" + after;
}

// A sound scene whose one object pulls in the deep template, so a failure comes from the template
// and not from the scene.
const std::string kScene = R"({ "objects": [ { "id": "a", "template": "templates/deep.json" } ] })";

// One content file with a value nested too deeply, the way to read it and the single log line that
// reading it should give.
struct DeepFile {
  const char* name;
  std::string file;  // under the content folder
  std::string text;
  std::string line;
  // Reads the content folder the way the game reads that file, with the scene above beside it.
  std::function<void(const fs::path&)> read;
};

void PrintTo(const DeepFile& deep, std::ostream* out) {
  *out << deep.name;
}

// Reads a scene that refers to the deep file, for files that are reached through a scene. The
// engine must be alive during the read, as the library is one of its services. ReadObjects has to
// come back empty: a bad file behind the scene fails the scene as a whole.
void ReadScene(const fs::path& content, const std::string& scene) {
  testing::TestEngine game{{.contentRoot = content}};
  Write(content / "scenes/s.json", scene);
  EXPECT_FALSE(Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json"));
}

const auto kReadTheScene = [](const fs::path& content) { ReadScene(content, kScene); };

class DeepNestingTest : public ::testing::TestWithParam<DeepFile> {};

// The capture starts just before the read and its complete contents are compared, so a second
// error, or a warning beside the expected one, fails the test as well.
TEST_P(DeepNestingTest, IsOneContentErrorAtTheLevelPastTheLimit) {
  const DeepFile& deep = GetParam();
  testing::TempDir content;
  Write(content.path() / deep.file, deep.text);
  testing::LogCapture log;
  deep.read(content.path());
  EXPECT_EQ(log.lines(), std::vector<std::string>{deep.line});
}

// Every reader of content refuses the same depth in the same words, at the bracket that opens
// the level past the limit (line 2, the column after the levels the file opened before it).
INSTANTIATE_TEST_SUITE_P(
    Readers, DeepNestingTest,
    ::testing::Values(
        DeepFile{"SceneField", "scenes/s.json",
                 FileAround(R"({ "objects": [ { "id": "a", "tag": )", "} ] }"),
                 "CONTENT ERROR -> scenes/s.json 2:254: expected arrays and objects nested at "
                 "most 256 levels deep",
                 [](const fs::path& content) {
                   // The scene file is the deep file itself here, so a library on the folder is
                   // enough and no engine is started.
                   EXPECT_FALSE(ContentLibrary(content).ReadObjects("scenes/s.json"));
                 }},
        // A feedback entry copies its value before it reads it.
        DeepFile{"FeedbackEntryOfATemplate", "templates/deep.json",
                 FileAround(R"({ "objects": [ { "id": "fx", "components": [ {
                    "type": "FeedbackPlayer", "fields": { "feedbacks": [ {
                    "kind": "Particles", "particles": )",
                            "} ] } } ] } ] }"),
                 "CONTENT ERROR -> templates/deep.json 4:249: expected arrays and objects "
                 "nested at most 256 levels deep",
                 kReadTheScene},
        DeepFile{"AnimatorControllerAsset", "anim/deep.json",
                 FileAround(R"({ "type": "AnimatorController", "fields": { "states": )", "} }"),
                 "CONTENT ERROR -> anim/deep.json 2:255: expected arrays and objects nested at "
                 "most 256 levels deep",
                 [](const fs::path& content) {
                   // The controller is read because an Animator in a scene asks for it, so this
                   // case brings a scene of its own instead of the shared one.
                   ReadScene(content, R"({ "objects": [ { "id": "a", "components": [ {
                     "type": "Animator", "fields": { "controller": { "asset": "anim/deep.json" }
                     } } ] } ] })");
                 }},
        DeepFile{"BuildList", "build.json", FileAround(R"({ "scenes": )", "}"),
                 "CONTENT ERROR -> build.json 2:256: expected arrays and objects nested at most "
                 "256 levels deep",
                 [](const fs::path& content) { EXPECT_EQ(BuildList::Read(content).count(), 0); }},
        DeepFile{"PhysicsSettings", "physics.json", FileAround(R"({ "gravity": )", "}"),
                 "CONTENT ERROR -> physics.json 2:256: expected arrays and objects nested at "
                 "most 256 levels deep",
                 [](const fs::path& content) { PhysicsSettings::Read(content); }},
        DeepFile{"HouseAds", "ads/house_ads.json", FileAround(R"({ "ads": )", "}"),
                 "CONTENT ERROR -> ads/house_ads.json 2:256: expected arrays and objects nested "
                 "at most 256 levels deep",
                 [](const fs::path& content) {
                   // This reader throws its error instead of logging it. Logging the caught
                   // message lets the case share the comparison of log lines with the others.
                   try {
                     LoadHouseAds(content);
                     // Reached only when nothing was thrown, which means that the deep file was
                     // accepted.
                     ADD_FAILURE() << "read";
                   } catch (const ContentError& error) {
                     Log::Error(error.what());
                   }
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A text for the parser, whether comments are allowed in it, and whether it should parse.
struct NestingCase {
  const char* name;
  std::string text;
  JsonComments comments;
  bool parses;
};

void PrintTo(const NestingCase& c, std::ostream* out) {
  *out << c.name;
}

class JsonNestingLimitTest : public ::testing::TestWithParam<NestingCase> {};

// Brackets inside strings and comments open nothing; the limit itself is allowed.
TEST_P(JsonNestingLimitTest, CountsOnlyTheLevelsTheValueOpens) {
  const NestingCase& c = GetParam();
  JsonProblem problem;
  // The parser's own description of the problem is printed when the outcome is not the expected
  // one.
  EXPECT_EQ(ParseJson(c.text, c.comments, problem).has_value(), c.parses) << problem.expected;
}

// Wraps inside in the given number of arrays: Nested(2, "1") gives [[1]].
std::string Nested(int levels, const std::string& inside = "") {
  return std::string(levels, '[') + inside + std::string(levels, ']');
}

// The limit applies to depth, not to the number of brackets. 255 arrays around an object holding
// an object make 257 levels and fail, while two siblings of 255 inside one array reach just 256
// and pass. The string and comment cases open 200 real levels and add 100 or more brackets that
// would pass the limit if counted. In the string, an escaped quote comes before the last bracket,
// so a scanner that took it for the end of the string would go wrong.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNestingLimitTest,
    ::testing::Values(
        NestingCase{"AtTheLimit", Nested(256), JsonComments::Refused, true},
        NestingCase{"OnePast", Nested(257), JsonComments::Refused, false},
        NestingCase{"ObjectsCountToo", Nested(255, R"({"a": {}})"), JsonComments::Refused, false},
        NestingCase{"SiblingsDoNotAddUp", "[" + Nested(255) + "," + Nested(255) + "]",
                    JsonComments::Refused, true},
        NestingCase{"BracketsInAString", Nested(200, "\"" + std::string(100, '[') + "\\\"[\""),
                    JsonComments::Refused, true},
        NestingCase{
            "BracketsInComments",
            Nested(200, "// " + std::string(100, '[') + "\n/* " + std::string(100, '{') + " */ 1"),
            JsonComments::Allowed, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
