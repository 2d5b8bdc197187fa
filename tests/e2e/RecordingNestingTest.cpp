#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

// A recording is JSON from outside like content, held to the same depth: a file nested a
// million levels deep is no recording, said in one line before anything is read from it.
TEST(RecordingNestingTest, ARecordingNestedPastTheLimitIsRefusedInOneLine) {
  TempDir files;
  const std::string file = (files.path() / "deep.json").string();
  std::ofstream(file) << R"({ "format": 2, "seed": 1, "fps": 60, "frames": 1, "content": "",
    "startState": "{}", "events": )"
                      << std::string(1000000, '[') << std::string(1000000, ']') << " }";
  TempDir data;
  const ProcessResult replay = RunGameBinary({"--replay", file, "--data-dir", data.path()});
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_EQ(replay.err, "korvandel: " + file + " is not a recording of this game\n");
}

}  // namespace
}  // namespace korvandel::testing
