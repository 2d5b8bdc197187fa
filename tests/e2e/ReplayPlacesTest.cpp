#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

std::string Digest(const ProcessResult& run) {
  const std::size_t at = run.out.find("DIGEST -> ");
  return at == std::string::npos ? "" : run.out.substr(at + 10, 16);
}

// A run recorded from a saved state of some progress, as a player sends one in.
class ReplayPlacesTest : public ::testing::Test {
 protected:
  ReplayPlacesTest() {
    EXPECT_EQ(RunGameBinary({"--headless", "--autoplay", "--seconds", "20", "--seed", "7",
                             "--data-dir", played.path()})
                  .exitCode,
              0);
    recorded = RunGameBinary({"--headless", "--autoplay", "--seconds", "6", "--seed", "8",
                              "--record", recording.string(), "--data-dir", played.path()});
    EXPECT_EQ(recorded.exitCode, 0) << recorded.err;
  }

  TempDir played;
  TempDir files;
  std::filesystem::path recording = files.path() / "run.json";
  ProcessResult recorded;
};

// Without --data-dir a replay plays in a folder of its own, set up as the recording began and
// gone afterwards: the player's own saves and the temporary folder are as they were.
TEST_F(ReplayPlacesTest, WithoutADataFolderAReplayLeavesThePlayersSavesAlone) {
  TempDir home;
  TempDir temporary;
  const ProcessResult replay = RunGameBinary(
      {"--replay", recording.string()},
      {"HOME=" + home.path().string(), "XDG_DATA_HOME", "TMPDIR=" + temporary.path().string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(Digest(replay), Digest(recorded));
  EXPECT_EQ(Digest(replay).size(), 16u) << replay.out;
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "nothing in the player's folder";
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "the replay's folder is gone";
}

TEST_F(ReplayPlacesTest, AReplayIntoAnotherStateSaysWhichValueDiffers) {
  TempDir fresh;
  const ProcessResult replay =
      RunGameBinary({"--replay", recording.string(), "--data-dir", fresh.path()});
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << replay.err;
  EXPECT_NE(replay.err.find("LEVEL_SAVEKEY is 1 in the recording and not set here"),
            std::string::npos)
      << replay.err;
}

// What is not a recording's file is refused in one line, never read as one: a folder, nothing,
// a pipe (which would wait for a writer for ever).
TEST_F(ReplayPlacesTest, ANameThatIsNoFileIsRefusedInOneLine) {
  ASSERT_EQ(mkfifo((files.path() / "pipe").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {files.path().string(), ": it is not a file"},
      {(files.path() / "none.json").string(), ": there is none"},
      {(files.path() / "pipe").string(), ": it is not a file"},
  };
  for (const auto& [name, reason] : cases) {
    const ProcessResult replay = RunGameBinary({"--replay", name, "--data-dir", played.path()});
    EXPECT_EQ(replay.exitCode, 2) << name;
    EXPECT_EQ(replay.err, "korvandel: cannot read the recording " + name + reason + "\n");
  }
}

}  // namespace
}  // namespace korvandel::testing
