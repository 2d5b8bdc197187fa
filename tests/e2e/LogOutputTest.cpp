#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A minute of the built-in player writes each line once; a line it wrote again is a count
// after that first one, never a copy.
TEST(LogOutputTest, AMinuteOfPlayShowsEachRepeatedLineOnceWithItsCount) {
  TempDir data;
  const ProcessResult run = RunGameBinary(
      {"--headless", "--autoplay", "--seconds", "60", "--seed", "4", "--data-dir", data.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::regex count("(.*) \\(repeated ([0-9]+) times?\\)");
  std::map<std::string, int> shown, repeats;
  int attempts = 0;
  for (const std::string& line : Lines(run.err)) {
    std::smatch match;
    if (std::regex_match(line, match, count)) {
      EXPECT_EQ(shown[match[1]], 1) << "counted after it was shown: " << line;
      repeats[match[1]] += std::stoi(match[2]);
    } else {
      EXPECT_EQ(++shown[line], 1) << "shown once: " << line << "\n" << run.err;
      attempts += line.rfind("AUTOPLAY -> level ", 0) == 0;
    }
  }
  EXPECT_GE(repeats["Haptic is not supported on this platform!"], 5) << run.err;
  EXPECT_GE(repeats["SHOW INDICATOR"], 1) << run.err;
  EXPECT_GE(attempts, 2) << "the game's own lines read as they always did\n" << run.err;
}

struct Verbosity {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  bool informationShown;
  // A player's run goes on until it is stopped; SIGTERM ends it cleanly once it has had time
  // to show the menu, even in a sanitizer build on a busy machine.
  const char* wallSeconds = "2";
};

// The information lines are for tests and tools; a player at the window (here one whose
// window could not open) sees what went wrong, and --log-level chooses.
TEST(LogOutputTest, TheLogLevelDecidesWhetherTheGamesInformationLinesAreWritten) {
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                              "SDL_AUDIODRIVER=dummy"};
  const Verbosity cases[] = {
      {{"--headless", "--seconds", "1"}, {}, true},
      {{"--headless", "--seconds", "1", "--log-level", "warning"}, {}, false},
      {{"--headless", "--seconds", "1", "--log-level", "error"}, {}, false},
      {{"--log-level", "info"}, noDisplay, true, "10"},
      {{}, noDisplay, false, "10"},
  };
  for (const Verbosity& verbosity : cases) {
    TempDir data;
    std::vector<std::string> arguments = {
        "-s", "TERM", verbosity.wallSeconds, KORVANDEL_BINARY, "--data-dir", data.path().string()};
    arguments.insert(arguments.end(), verbosity.arguments.begin(), verbosity.arguments.end());
    const ProcessResult run = RunProgram("timeout", arguments, verbosity.environment);
    const std::string joined = arguments.back();
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 124) << joined << "\n" << run.err;
    EXPECT_EQ(run.err.find("ADS -> banner shown at banner") != std::string::npos,
              verbosity.informationShown)
        << joined << "\n"
        << run.err;
  }
}

// The exit status of the game whose output nobody reads any more: its pipe's reading end is
// closed before it starts.
int StatusWithoutAReader(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  close(pipeEnds[0]);
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{const_cast<char*>(KORVANDEL_BINARY)};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    execv(KORVANDEL_BINARY, argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(LogOutputTest, AReaderThatGoesAwayDoesNotEndTheGame) {
  TempDir data;
  EXPECT_EQ(StatusWithoutAReader(
                {"--headless", "--autoplay", "--seconds", "5", "--data-dir", data.path().string()}),
            0);
  EXPECT_EQ(StatusWithoutAReader({"--print-state", "--data-dir", data.path().string()}), 0);
}

}  // namespace
}  // namespace korvandel::testing
