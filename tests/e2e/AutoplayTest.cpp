/*
 * Lets the built-in player play the real game binary and judges it by its attempt lines, its saved
 * state and the digest it prints. Careful runs have to win, careless ones have to lose, and a
 * recorded run has to replay to the same digest. Autoplay starts a run with a fixed seed, Attempts
 * and Digest read its output, and State asks a second process for the saves. Recording and replay
 * use separate data folders, so a replay cannot lean on the recorded run's saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/analytics/ProductAnalytics.h"
#include "tests/e2e/Process.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

// The attempt lines of the built-in player, in order.
std::vector<std::string> Attempts(const std::string& log) {
  std::vector<std::string> lines;
  const std::regex line("AUTOPLAY -> level [^\\n]*");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it)
    lines.push_back(it->str());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Ends each line with a break, so a failure message shows one attempt per row.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

nlohmann::json State(const TempDir& data) {
  // Goes through --print-state instead of reading the save file, so these tests do not depend on
  // its layout.
  return nlohmann::json::parse(RunGameBinary({"--print-state", "--data-dir", data.path()}).out);
}

ProcessResult Autoplay(const TempDir& data, const std::string& style, const std::string& seconds,
                       std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"--headless", "--autoplay", style,
                                        "--seconds",  seconds,      "--seed",
                                        "7",          "--data-dir", data.path()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return RunGameBinary(arguments);
}

TEST(AutoplayTest, TheCarefulPlayerWinsTheFirstLevelAndTheNextOneIsSaved) {
  TempDir data;
  const ProcessResult run = Autoplay(data, "careful", "20");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> attempts = Attempts(run.err + run.out);
  ASSERT_FALSE(attempts.empty()) << run.err;
  // regex_match has to cover the whole line, so an extra or missing part fails as well; the first
  // attempt must be a win on 1_1.
  EXPECT_TRUE(std::regex_match(attempts.front(),
                               std::regex("AUTOPLAY -> level 1_1: [0-9]+ throws, [0-9]+ kills, "
                                          "won, [0-9.]+ s of game time")))
      << attempts.front();
  const nlohmann::json state = State(data);
  // The defaults of 0 turn a missing key into a failed comparison instead of an exception.
  EXPECT_GE(state.value("LEVEL_SAVEKEY", 0), 1);
  EXPECT_GE(state.value("MONEY_SAVEKEY", 0.0), 58.0) << "the first level's reward";
  bool completed = false;
  for (const nlohmann::json& event :
       engine::testing::QueuedEvents(data.path() / engine::kProductAnalyticsQueueFile))
    completed |= event.value("event_type", "") == "level_completed" &&
                 event["event_properties"].value("level_id", "") == "1_1";
  EXPECT_TRUE(completed) << "\"level_completed\" for 1_1 is queued";
}

TEST(AutoplayTest, TheCarelessPlayerLosesBothWaysAndTheSameLevelComesBack) {
  TempDir data;
  // The run has to be long enough to show both kinds of loss in one go, since both texts are
  // searched for below.
  const ProcessResult run = Autoplay(data, "careless", "90");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string attempts = Joined(Attempts(run.err + run.out));
  EXPECT_NE(attempts.find("level 1_1: "), std::string::npos) << attempts;
  EXPECT_NE(attempts.find("lost to a bullet"), std::string::npos) << attempts;
  EXPECT_NE(attempts.find("lost with the box empty"), std::string::npos) << attempts;
  EXPECT_EQ(attempts.find("won"), std::string::npos) << attempts;
  // A key that was never saved reads as 0 too, which is equally right for a player who has not got
  // past the first level.
  EXPECT_EQ(State(data).value("LEVEL_SAVEKEY", 0), 0) << "a lost level is played again";
}

std::string Digest(const ProcessResult& run) {
  // The marker is 10 characters long, so the 16 characters after it are the digest. Without a
  // marker the result is empty, which the callers rule out by asserting a size of 16.
  const std::size_t at = run.out.find("DIGEST -> ");
  return at == std::string::npos ? "" : run.out.substr(at + 10, 16);
}

TEST(AutoplayTest, ARecordedAttemptReplaysToTheSameDigest) {
  TempDir recorded;
  TempDir replayed;
  const std::string file = (recorded.path() / "run.json").string();
  const ProcessResult run = Autoplay(recorded, "careless", "12", {"--record", file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Two runs without a digest would compare equal, so the recorded one is checked first.
  ASSERT_EQ(Digest(run).size(), 16u) << run.out;
  const ProcessResult replay = RunGameBinary({"--replay", file, "--data-dir", replayed.path()});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(Digest(replay), Digest(run));
  EXPECT_EQ(Attempts(replay.err + replay.out).size(), 0u) << "a replay runs no built-in player";
  // The replay must leave the same saves as the recorded run, although it began in a folder of its
  // own.
  EXPECT_EQ(State(replayed), State(recorded));
}

struct ReplayCase {
  const char* style;
  int seed;
  int seconds;
};

// Names the failing case in GoogleTest's output by its style, seed and length.
void PrintTo(const ReplayCase& c, std::ostream* out) {
  *out << c.style << " seed " << c.seed << ", " << c.seconds << " s";
}

class RecordingReplayTest : public ::testing::TestWithParam<ReplayCase> {};

// The careful player casts rays at the world all the time, the replay casts none: a query that
// changed what the next step computes would make these runs drift apart.
TEST_P(RecordingReplayTest, ReplaysToTheDigestItRecorded) {
  const ReplayCase& c = GetParam();
  TempDir recorded;
  TempDir replayed;
  const std::string file = (recorded.path() / "run.json").string();
  // Called directly because Autoplay pins the seed to 7, while the seed varies here.
  const ProcessResult run = RunGameBinary(
      {"--headless", "--autoplay", c.style, "--seconds", std::to_string(c.seconds), "--seed",
       std::to_string(c.seed), "--data-dir", recorded.path().string(), "--record", file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(Digest(run).size(), 16u) << run.out;
  const ProcessResult replay = RunGameBinary({"--replay", file, "--data-dir", replayed.path()});
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(Digest(replay), Digest(run));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordingReplayTest,
    ::testing::Values(ReplayCase{"careful", 11, 150}, ReplayCase{"careful", 44, 150},
                      ReplayCase{"careful", 51, 150}, ReplayCase{"careful", 7, 300},
                      ReplayCase{"careful", 3, 60}, ReplayCase{"careless", 11, 150}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names and wants each one
      // unique; the first row becomes "carefulSeed11For150s".
      return std::string(info.param.style) + "Seed" + std::to_string(info.param.seed) + "For" +
             std::to_string(info.param.seconds) + "s";
    });

TEST(AutoplayTest, ARecordingOfOtherContentOrAnotherFormatIsRefused) {
  TempDir recorded;
  const std::filesystem::path file = recorded.path() / "run.json";
  // A genuine recording is made first and then altered one field at a time, so the rest of the
  // file stays valid.
  ASSERT_EQ(Autoplay(recorded, "careful", "1", {"--record", file.string()}).exitCode, 0);
  nlohmann::json recording = nlohmann::json::parse(std::ifstream(file));

  TempDir fresh;
  recording["content"] = "0000000000000000";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the game opens it.
  std::ofstream(fresh.path() / "other.json") << recording.dump();
  const ProcessResult other = RunGameBinary({"--replay", (fresh.path() / "other.json").string(),
                                             "--data-dir", (fresh.path() / "data").string()});
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_NE(other.err.find("was recorded with other content (0000000000000000; this build's"),
            std::string::npos)
      << other.err;

  // The altered content is still in place, yet the format is the reason expected, so the format
  // has to be judged first.
  recording["format"] = 3;
  std::ofstream(fresh.path() / "future.json") << recording.dump();
  const ProcessResult future = RunGameBinary({"--replay", (fresh.path() / "future.json").string()});
  EXPECT_EQ(future.exitCode, 2);
  EXPECT_NE(future.err.find("is a recording of format 3; this build plays format 2"),
            std::string::npos)
      << future.err;
}

// The long one: the whole game, stage after stage, until the progression wraps to the start.
TEST(AutoplayTest, LongEveryLevelIsWonInSequenceAndTheStagesWrap) {
  TempDir data;
  const ProcessResult run = Autoplay(data, "careful", "1200");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> attempts = Attempts(run.err + run.out);
  std::vector<std::string> won;
  // Lost attempts are skipped, so a level may take several tries. "AUTOPLAY -> level " is 18
  // characters long, and the name runs from there to the first colon: "AUTOPLAY -> level 1_1: ..."
  // has it at 21, which leaves the 3 characters "1_1".
  for (const std::string& attempt : attempts)
    if (attempt.find(", won,") != std::string::npos)
      won.push_back(attempt.substr(18, attempt.find(':') - 18));
  // Must be asserted before begin() + 16 is formed below.
  ASSERT_GE(won.size(), 16u) << Joined(attempts);
  // Three stages of five levels make 15 wins; the sixteenth shows the return to 1_1. Wins beyond
  // that are not compared.
  const std::vector<std::string> order = {"1_1", "1_2", "1_3", "1_4", "1_5", "2_1", "2_2", "2_3",
                                          "2_4", "2_5", "3_1", "3_2", "3_3", "3_4", "3_5", "1_1"};
  EXPECT_EQ(std::vector<std::string>(won.begin(), won.begin() + 16), order) << Joined(attempts);
}

}  // namespace
}  // namespace korvandel::testing
