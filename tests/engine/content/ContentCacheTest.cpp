/*
 * Checks which files a content library keeps between reads and which it reads again after
 * `Forget`. A scene refers to an asset, to an outer template and to an inner one, and the outer
 * template itself nests the inner. Each test reads the scene, rewrites the files with new numbers,
 * forgets some paths and reads again; a number still at its old value shows a file that was kept.
 * The same library must serve all reads of a test, as the cache under test lives in it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine::content_test {
namespace {

// What a read of the scene shows of each of its files.
struct Seen {
  // Each number comes from a different file: the count of the first object from the scene, the
  // level from the asset, and the count of the second object from the inner template.
  int sceneCount;
  int assetLevel;
  int nestedCount;
  // The outer template holds no number that changes, so only the identity of the loaded template
  // tells whether it was read again.
  bool sameSpawnTemplate;  // the template field holds the template of the first read
};

struct Change {
  const char* name;
  // Relative to the content folder. It may be spelled differently from the scene's own reference,
  // as the entry with "./" in it shows.
  const char* forgotten;  // the path the library is told changed; null for none
  Seen seen;
};

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

// Every file below is read, then rewritten with 2 for 1; only what the library forgets is read
// again.
const Change kChanges[] = {
    {"NothingForgotten", nullptr, {1, 1, 1, true}},
    {"Scene", "scenes/s.json", {2, 1, 1, true}},
    {"Asset", "levels/t.json", {1, 2, 1, true}},
    // The outer template was checked through the inner one, so it goes with it.
    {"NestedTemplate", "templates/inner.json", {1, 1, 2, false}},
    {"OuterTemplate", "templates/outer.json", {1, 1, 1, false}},
    {"PathWrittenOtherwise", "templates/./inner.json", {1, 1, 2, false}},
    {"FileNothingRead", "levels/other.json", {1, 1, 1, true}},
};

class ContentCacheTest : public ::testing::TestWithParam<Change> {
 protected:
  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content.path() / file).parent_path());
    std::ofstream(content.path() / file) << text;
  }
  // `value` goes into the asset and the inner template. `sceneCount` is separate and is pasted in
  // as raw JSON, so a test can break the scene alone.
  void WriteAll(int value, const std::string& sceneCount) {
    const std::string n = std::to_string(value);
    Write("scenes/s.json", R"({ "objects": [
        { "id": "a", "components": [{ "type": "ContentHolder", "fields": { "count": )" +
                               sceneCount + R"(,
            "tuning": { "asset": "levels/t.json" },
            "spawn": { "template": "templates/outer.json" } } }] },
        { "id": "n", "template": "templates/inner.json" } ] })");
    Write("levels/t.json", R"({ "type": "ContentTuning", "fields": { "level": )" + n + " } }");
    Write("templates/inner.json", R"({ "objects": [{ "id": "i", "components": [
        { "type": "ContentHolder", "fields": { "count": )" +
                                      n + " } }] }] }");
    Write("templates/outer.json",
          R"({ "objects": [{ "id": "o", "template": "templates/inner.json" }] })");
  }
  // Sums up one read of the scene, or gives nothing when it fails. The first successful read
  // stores its spawn template and therefore reports it as the same; later reads are compared with
  // that one. With outer.json forgotten, the next read gets a new template, and
  // `sameSpawnTemplate` becomes false.
  std::optional<Seen> Read() {
    const auto objects = library.ReadObjects("scenes/s.json");
    if (!objects) return std::nullopt;
    const Holder& holder = *objects->front()->GetComponent<Holder>();
    const bool same = firstSpawn == nullptr || holder.spawn == firstSpawn;
    if (!firstSpawn) firstSpawn = holder.spawn;
    return Seen{holder.count, holder.tuning->level, (*objects)[1]->GetComponent<Holder>()->count,
                same};
  }

  testing::TempDir content;
  // Must come after `content`, whose path it is built from.
  ContentLibrary library{content.path()};
  testing::LogCapture log;
  TemplateRef firstSpawn;
};

TEST_P(ContentCacheTest, OnlyTheFileToldChangedAndWhatWasCheckedThroughItIsReadAgain) {
  WriteAll(1, "1");
  // Fills the cache and `firstSpawn`; without this read there would be nothing to keep or forget.
  ASSERT_TRUE(Read());
  WriteAll(2, "2");
  if (GetParam().forgotten) library.Forget(GetParam().forgotten);
  const std::optional<Seen> seen = Read();
  ASSERT_TRUE(seen) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(seen->sceneCount, GetParam().seen.sceneCount);
  EXPECT_EQ(seen->assetLevel, GetParam().seen.assetLevel);
  EXPECT_EQ(seen->nestedCount, GetParam().seen.nestedCount);
  EXPECT_EQ(seen->sameSpawnTemplate, GetParam().seen.sameSpawnTemplate);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Changes, ContentCacheTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, so `GetParam()` must not be called here.
TEST_F(ContentCacheTest, ABrokenEditKeepsNothingAndTheFixIsReadAtTheNextLoad) {
  WriteAll(1, "1");
  ASSERT_TRUE(Read());
  WriteAll(2, "\"many\"");
  // Only the scene and the asset are forgotten. The inner template is rewritten as well, but stays
  // cached with the 1 of the first read.
  library.Forget("scenes/s.json");
  library.Forget("levels/t.json");
  EXPECT_FALSE(Read());
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"CONTENT ERROR -> scenes/s.json "
                                     "/objects/0/components/0/fields/count: expected a whole "
                                     "number from -2147483648 to 2147483647"});
  EXPECT_EQ(library.lastError(), log.errors().back());
  // No `Forget` follows this edit. The new numbers can only show if the failed read left neither
  // file in the cache.
  WriteAll(3, "3");
  const std::optional<Seen> seen = Read();
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->sceneCount, 3) << "the broken scene was not kept";
  EXPECT_EQ(seen->assetLevel, 3) << "nor the asset first read again for it";
  EXPECT_EQ(seen->nestedCount, 1) << "the template nobody told of stays as it was read";
}

}  // namespace
}  // namespace engine::content_test
