#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

std::string Digest(const ProcessResult& run) {
  const std::string mark = "DIGEST -> ";
  const std::size_t at = run.out.find(mark);
  return at == std::string::npos ? "" : run.out.substr(at + mark.size(), 16);
}

// A recorded input event in the recording's own form: frame, type, finger, x, y, button, key.
nlohmann::json KeyEvent(int frame, engine::InputEventType type) {
  return {frame, static_cast<int>(type), 0, 0.0, 0.0, 0, static_cast<int>(engine::KeyCode::G)};
}

// Replays `recording` into a fresh data directory, as a file of its own.
ProcessResult Replay(const nlohmann::json& recording, const TempDir& folder,
                     const std::string& name) {
  const std::filesystem::path file = folder.path() / (name + ".json");
  std::ofstream(file) << recording.dump();
  TempDir data;
  return RunGameBinary({"--replay", file.string(), "--data-dir", data.path().string()});
}

// The key G kills the character at once only in a run with --dev: a recording remembers which
// it was, and the same key press replays as a death only when it was made with the option.
TEST(DevelopmentOptionTest, TheKeyGKillsOnlyInARunMadeWithTheDevelopmentOption) {
  TempDir recorded;
  TempDir folder;
  const std::filesystem::path file = folder.path() / "menu.json";
  const ProcessResult run =
      RunGameBinary({"--headless", "--dev", "--seconds", "2", "--seed", "5", "--data-dir",
                     recorded.path().string(), "--record", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json recording = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(recording["development"], true);

  const ProcessResult untouched = Replay(recording, folder, "untouched");
  ASSERT_EQ(untouched.exitCode, 0) << untouched.err;
  EXPECT_EQ(Digest(untouched), Digest(run));

  recording["events"].push_back(KeyEvent(60, engine::InputEventType::KeyDown));
  recording["events"].push_back(KeyEvent(61, engine::InputEventType::KeyUp));
  const ProcessResult killed = Replay(recording, folder, "killed");
  ASSERT_EQ(killed.exitCode, 0) << killed.err;
  EXPECT_NE(Digest(killed), Digest(untouched)) << "the character fell";

  recording["development"] = false;
  const ProcessResult players = Replay(recording, folder, "players");
  ASSERT_EQ(players.exitCode, 0) << players.err;
  EXPECT_EQ(Digest(players), Digest(untouched)) << "a player's G does nothing";
}

TEST(DevelopmentOptionTest, ARecordingWhoseDevelopmentIsNoSwitchIsRefused) {
  TempDir folder;
  const std::filesystem::path file = folder.path() / "run.json";
  TempDir data;
  ASSERT_EQ(RunGameBinary({"--headless", "--seconds", "0.5", "--data-dir", data.path().string(),
                           "--record", file.string()})
                .exitCode,
            0);
  nlohmann::json recording = nlohmann::json::parse(std::ifstream(file));
  EXPECT_EQ(recording["development"], false);
  recording["development"] = "yes";
  const ProcessResult refused = Replay(recording, folder, "damaged");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("its development is neither true nor false"), std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace korvandel::testing
