/*
 * Runs the game on data folders whose stores cannot be opened as usual and checks that it still
 * ends with status 0 and reports the trouble on standard error. One test walks a table of cases
 * that put a pipe or a folder where a store file belongs; the other keeps the data folder inside a
 * directory with restricted permissions. The runs go through the timeout program, so a game that
 * blocks is killed and fails the test instead of holding it up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempDir;

// Something other than a store file where the game keeps one. A hang shows as the kill's
// status, an abort as its own.
struct OddPlace {
  const char* name;
  std::function<void(const fs::path& dataDir)> make;
  const char* line;  // what the store's one line says
};

const std::vector<OddPlace>& OddPlaces() {
  static const std::vector<OddPlace> places = {
      {"a pipe as the save store",
       [](const fs::path& dir) { mkfifo((dir / "saves.db").c_str(), 0600); },
       "IS NOT A REGULAR FILE"},
      {"a pipe beside the preference store",
       [](const fs::path& dir) {
         // An empty regular file takes the store's own name, so the pipe at the name SQLite uses
         // for its write-ahead log is the only odd thing here.
         std::ofstream(dir / "preferences.db").flush();
         mkfifo((dir / "preferences.db-wal").c_str(), 0600);
       },
       "IS NOT A REGULAR FILE"},
      {"a folder as the save store",
       [](const fs::path& dir) { fs::create_directories(dir / "saves.db"); },
       "IS NOT A REGULAR FILE"},
  };
  return places;
}

// KILL cannot be caught or ignored, so even a stuck game ends after 60 seconds, and the result is
// then 137 (128 + 9) instead of 0.
ProcessResult RunWithinAMinute(const std::vector<std::string>& arguments) {
  std::vector<std::string> killed = {"-s", "KILL", "60", KORVANDEL_BINARY};
  killed.insert(killed.end(), arguments.begin(), arguments.end());
  return RunProgram("timeout", killed);
}

TEST(OddStorePlacesTest, AStoreFileThatIsNotAFileIsSaidOnceAndTheGamePlaysOn) {
  for (const OddPlace& place : OddPlaces()) {
    SCOPED_TRACE(place.name);
    TempDir data;
    place.make(data.path());
    // Both runs share one folder, so the second also meets whatever the first left there.
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"--headless", "--seconds", "1"},
          std::vector<std::string>{"--print-state"}}) {
      SCOPED_TRACE(run.front());
      std::vector<std::string> arguments = run;
      arguments.insert(arguments.end(), {"--data-dir", data.path().string()});
      const ProcessResult result = RunWithinAMinute(arguments);
      EXPECT_EQ(result.exitCode, 0) << result.err;
      EXPECT_NE(result.err.find(place.line), std::string::npos) << result.err;
    }
  }
}

// As root every folder can be searched, so the game runs as nobody there.
TEST(OddStorePlacesTest, ADataFolderInAFolderThePlayerMayNotSearchPlaysOnInMemory) {
  TempDir root;
  const fs::path closed = root.path() / "closed";
  fs::create_directories(closed);
  fs::permissions(root.path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(closed, fs::perms::owner_all);
  std::vector<std::string> prefix;
  // Supplementary groups are dropped as well, so no group right of root's carries over to the
  // game.
  if (geteuid() == 0) prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const std::string dataDir = (closed / "data").string();
  for (const std::vector<std::string>& run :
       {std::vector<std::string>{"--headless", "--seconds", "1"},
        std::vector<std::string>{"--print-state"}, std::vector<std::string>{"--notifications"}}) {
    SCOPED_TRACE(run.front());
    // The order matters: timeout's own options, then the optional change of user, then the game
    // and its arguments.
    std::vector<std::string> arguments = {"-s", "KILL", "60"};
    arguments.insert(arguments.end(), prefix.begin(), prefix.end());
    arguments.push_back(KORVANDEL_BINARY);
    arguments.insert(arguments.end(), run.begin(), run.end());
    arguments.insert(arguments.end(), {"--data-dir", dataDir});
    const ProcessResult result = RunProgram("timeout", arguments);
    // Status 126 means the program was found but could not be executed, for example in a build
    // folder closed to the other user, which says nothing about the game.
    if (result.exitCode == 126)
      GTEST_SKIP() << "the game binary cannot be run as another user here: " << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("terminate called"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("(Permission denied)"), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace korvandel::testing
