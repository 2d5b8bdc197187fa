/*
 * Checks how edits of content files are noticed and what a running game does about them. The first
 * half makes a ContentWatcher on a temporary folder, edits files and polls it with chosen times,
 * comparing the paths it reports. The second half leaves the watcher out: it writes a file, passes
 * its path to SceneManager::ContentChanged itself and runs a frame, then looks at the playing
 * scene, the load error and the log. In both, the folder must be filled before the watcher or the
 * engine is made, since that state is what later edits are measured against.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentWatcher.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine::content_test {
namespace {

namespace fs = std::filesystem;

// Writes `file` under `root` with a modification time `age` seconds after the folder's others,
// so that two writes within one tick of the file system's clock still differ.
void Write(const fs::path& root, const std::string& file, const std::string& text, int age = 0) {
  // A stream does not create folders, and a case such as templates/new.json writes into one that
  // is not there yet.
  fs::create_directories((root / file).parent_path());
  // The temporary stream closes at the end of this statement. The time has to be set after that,
  // because a later flush would replace it with the current time.
  std::ofstream(root / file) << text;
  fs::last_write_time(root / file, fs::file_time_type::clock::now() + std::chrono::seconds(age));
}

// One change to the folder and the paths the watcher should report for it, relative to the root
// and with forward slashes. An empty list means that nothing should be reported.
struct Edit {
  const char* name;
  void (*apply)(const fs::path& root);
  std::vector<std::string> changed;
};

void PrintTo(const Edit& edit, std::ostream* out) {
  *out << edit.name;
}

const Edit kEdits[] = {
    {"Nothing", [](const fs::path&) {}, {}},
    {"SameTextSavedAgain",
     [](const fs::path& root) { Write(root, "levels/a.json", "{ \"a\": 1 }", 5); },
     {"levels/a.json"}},
    {"LongerText",
     [](const fs::path& root) { Write(root, "scenes/s.json", "{ \"objects\": [] }"); },
     {"scenes/s.json"}},
    {"Added",
     [](const fs::path& root) { Write(root, "templates/new.json", "{}"); },
     {"templates/new.json"}},
    {"Removed",
     [](const fs::path& root) { fs::remove(root / "levels/a.json"); },
     {"levels/a.json"}},
    {"FolderRemoved",
     [](const fs::path& root) { fs::remove_all(root / "levels"); },
     {"levels/a.json", "levels/b.json"}},
    {"SeveralInNameOrder",
     [](const fs::path& root) {
       // Written in the order scenes, build, levels but expected as build, levels, scenes, so the
       // report must be sorted by path and not follow the order of the writes.
       Write(root, "scenes/s.json", "{ \"objects\": [] }");
       Write(root, "build.json", "{ \"scenes\": [] }");
       Write(root, "levels/b.json", "{ \"b\": 22 }");
     },
     {"build.json", "levels/b.json", "scenes/s.json"}},
};

class ContentWatcherTest : public ::testing::TestWithParam<Edit> {
 protected:
  // These four files exist before a test makes its watcher, so they are its starting state and not
  // changes: the case that edits nothing expects no report.
  ContentWatcherTest() {
    Write(content.path(), "build.json", "{ \"scenes\": [\"scenes/s.json\"] }");
    // The space between the brackets makes this text one character longer than the one the edits
    // write, so the two differ in size even when their times are equal.
    Write(content.path(), "scenes/s.json", "{ \"objects\": [ ] }");
    Write(content.path(), "levels/a.json", "{ \"a\": 1 }");
    Write(content.path(), "levels/b.json", "{ \"b\": 2 }");
  }

  testing::TempDir content;
  SteppedClock clock{0.1};
};

TEST_P(ContentWatcherTest, TellsTheFilesThatChangedOncePerInterval) {
  // Made before the edit, or the edit would be part of the starting state and never be reported.
  ContentWatcher watcher(content.path(), 0.5);
  GetParam().apply(content.path());
  std::vector<std::vector<std::string>> seen;
  // Twelve steps of 0.1 cover more than two intervals of 0.5, so a change reported again at the
  // second look would add another entry to seen.
  for (int frame = 0; frame < 12; ++frame)
    if (auto changed = watcher.Poll(clock.Tick()); !changed.empty()) seen.push_back(changed);
  std::vector<std::vector<std::string>> expected;
  // Polls without changes are left out of seen, so the case without an edit expects an empty list,
  // not a list holding an empty one.
  if (!GetParam().changed.empty()) expected.push_back(GetParam().changed);
  EXPECT_EQ(seen, expected) << "told once, at the first look after the edit";
}

INSTANTIATE_TEST_SUITE_P(Edits, ContentWatcherTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once on the same fixture. It must not call GetParam, which has no value outside a TEST_P.
TEST_F(ContentWatcherTest, LooksNoSoonerThanTheIntervalAfterTheLastLook) {
  ContentWatcher watcher(content.path(), 0.5);
  Write(content.path(), "levels/a.json", "{ \"a\": 10 }");
  // Poll takes a point in time, not a step. Making the watcher counts as the look at 0, so 0.4 is
  // too soon and 0.5 is due.
  EXPECT_TRUE(watcher.Poll(0.4).empty());
  EXPECT_EQ(watcher.Poll(0.5), std::vector<std::string>{"levels/a.json"});
  Write(content.path(), "levels/b.json", "{ \"b\": 20 }");
  // The last look was at 0.5, so the next is due at 1.0, and 0.9 still reports nothing although
  // the file has changed.
  EXPECT_TRUE(watcher.Poll(0.9).empty());
  EXPECT_EQ(watcher.Poll(1.0), std::vector<std::string>{"levels/b.json"});
}

// A game on a content folder of its own, told of each edit as the watch tells the player
// program: a broken edit keeps the scene that plays, the next good one loads.
class SceneEditTest : public ::testing::Test {
 protected:
  SceneEditTest() {
    Write(content.path(), "build.json",
          R"({ "scenes": ["scenes/Boot.json", "scenes/Main.json"] })");
    Write(content.path(), "scenes/Boot.json", Scene("boot", "1"));
    Write(content.path(), "scenes/Main.json", Scene("main", "1"));
    game = std::make_unique<testing::TestEngine>(
        testing::TestEngineOptions{.contentRoot = content.path()});
  }
  // The count is pasted in as raw JSON, so a caller can pass 3 for a good scene or a quoted word
  // for one whose field has the wrong kind.
  static std::string Scene(const std::string& id, const std::string& count) {
    return R"({ "objects": [{ "id": ")" + id +
           R"(", "components": [{ "type": "ContentHolder", "fields": { "count": )" + count +
           " } }] }] }";
  }
  // Counting edits up gives later writes later times, one second ahead for the first and two for
  // the second. The frame runs before returning, so a test can check the outcome straight away.
  void Edit(const std::string& file, const std::string& text) {
    Write(content.path(), file, text, ++edits);
    SceneManager::ContentChanged({file});
    game->Frame();
  }
  // The name and count of the playing scene's object.
  std::pair<std::string, int> Playing() const {
    // Needs a playing scene with at least one object, the first of which has a Holder.
    const GameObject& object = *SceneManager::GetActiveScene().objects().front();
    return {object.name(), object.GetComponent<Holder>()->count};
  }

  // Members are destroyed in reverse order, so the engine goes before the folder it reads. The log
  // capture is set up before the constructor body makes the engine and so also sees what its start
  // logs.
  testing::TempDir content;
  std::unique_ptr<testing::TestEngine> game;
  testing::LogCapture log;
  int edits = 0;
};

constexpr const char* kBrokenCount =
    "CONTENT ERROR -> scenes/Main.json /objects/0/components/0/fields/count: expected a whole "
    "number from -2147483648 to 2147483647";

TEST_F(SceneEditTest, ABrokenEditKeepsThePlayingSceneAndTheNextGoodEditLoads) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediately(1));
  // A Ref turns false once its object is destroyed, which shows whether the scene was kept or
  // replaced.
  Ref<GameObject> first = SceneManager::GetActiveScene().objects().front().get();

  Edit("scenes/Main.json", Scene("main", "\"many\""));
  EXPECT_TRUE(first) << "the scene that played before plays on";
  EXPECT_EQ(Playing(), std::pair(std::string("main"), 1));
  EXPECT_TRUE(SceneManager::loadFailed());
  EXPECT_EQ(SceneManager::loadError(), kBrokenCount);
  EXPECT_EQ(log.errors(), std::vector<std::string>{kBrokenCount});

  Edit("scenes/Main.json", Scene("main", "3"));
  EXPECT_FALSE(first);
  EXPECT_EQ(Playing(), std::pair(std::string("main"), 3));
  EXPECT_FALSE(SceneManager::loadFailed());
  EXPECT_EQ(SceneManager::loadError(), "");
  // Still the one error from the broken edit: the good one added none.
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(log.infos().back(), "CONTENT -> scenes/Main.json changed: Main loads again");
}

TEST_F(SceneEditTest, AFixOfASceneThatFailedToLoadLoadsItInsteadOfTheOnePlaying) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediately(0));
  // Done by hand instead of through Edit, because the load of Main must be requested before the
  // frame runs.
  Write(content.path(), "scenes/Main.json", Scene("main", "\"many\""), ++edits);
  SceneManager::ContentChanged({"scenes/Main.json"});
  // Accepting the request is not yet success: the broken count shows up during the frame below,
  // and Boot plays on.
  ASSERT_TRUE(SceneManager::LoadScene("Main"));
  game->Frame();
  EXPECT_EQ(Playing().first, "boot");
  EXPECT_EQ(SceneManager::loadError(), kBrokenCount);

  // Boot is playing, yet the edit brings in Main, the scene whose load failed last.
  Edit("scenes/Main.json", Scene("main", "2"));
  EXPECT_EQ(Playing(), std::pair(std::string("main"), 2));
  EXPECT_FALSE(SceneManager::loadFailed());
}

TEST_F(SceneEditTest, AnEditOfAnotherFileLoadsThePlayingSceneAgainAndKeepsItsOwnText) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediately(1));
  Ref<GameObject> first = SceneManager::GetActiveScene().objects().front().get();
  // Written without telling the game: the scene was read once, and only what changed is read
  // again.
  Write(content.path(), "scenes/Main.json", Scene("main", "5"), ++edits);
  // No scene names this file, but a change to it still loads the playing scene again.
  Edit("levels/unused.json", "{}");
  EXPECT_FALSE(first) << "loaded again";
  // The count is 1 and not the 5 now on disk, because Main was not among the reported paths.
  EXPECT_EQ(Playing(), std::pair(std::string("main"), 1));
}

}  // namespace
}  // namespace engine::content_test
