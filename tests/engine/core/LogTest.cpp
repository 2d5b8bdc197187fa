/*
 * Tests two ways in which the log is kept short: copies of a line already shown are counted
 * instead of written again, and lines below a chosen level are dropped. Both run from tables of
 * cases. The first feeds RepeatedLines directly and collects what it passes to its callback; the
 * second goes through the global Log and reads a capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RepeatedLines.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// In both lists a line starts with its level, "E " for an error and "I " for information; the test
// strips this prefix before writing and puts it back on what comes out.
struct Written {
  const char* what;
  std::vector<std::string> lines;  // what the run wrote, in order
  std::vector<std::string> shown;  // what reached the log, with the flush at the end
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// the struct's raw bytes.
void PrintTo(const Written& written, std::ostream* out) {
  *out << written.what;
}

class RepeatedLinesTest : public ::testing::TestWithParam<Written> {};

TEST_P(RepeatedLinesTest, EachLineIsShownOnceAndItsCopiesAreCountedInOrder) {
  std::vector<std::string> shown;
  RepeatedLines lines([&](LogLevel level, std::string_view text) {
    shown.push_back((level == LogLevel::Error ? "E " : "I ") + std::string(text));
  });
  for (const std::string& line : GetParam().lines)
    lines.Write(line.rfind("E ", 0) == 0 ? LogLevel::Error : LogLevel::Info, line.substr(2));
  lines.Flush();
  EXPECT_EQ(shown, GetParam().shown);
}

// In the third run b is copied before a is, so b's count comes out first although a was shown
// first; both wait until c arrives.
INSTANTIATE_TEST_SUITE_P(
    Runs, RepeatedLinesTest,
    ::testing::Values(
        Written{"all different", {"I a", "I b", "I c"}, {"I a", "I b", "I c"}},
        Written{"copies in a row wait for the next new line",
                {"I a", "I a", "I a", "I b"},
                {"I a", "I a (repeated 2 times)", "I b"}},
        Written{"copies far apart are copies, counted in the order their copying began",
                {"I a", "I b", "I b", "I a", "I a", "I c"},
                {"I a", "I b", "I b (repeated 1 time)", "I a (repeated 2 times)", "I c"}},
        Written{"counts held at the end come out, and start again once shown",
                {"I a", "I a", "I b", "I a", "I a"},
                {"I a", "I a (repeated 1 time)", "I b", "I a (repeated 2 times)"}},
        Written{"an error keeps its level in its count, the same words at another are a copy",
                {"E x", "E x", "I x"},
                {"E x", "E x (repeated 2 times)"}},
        Written{"a single character makes another line",
                {"I level 1", "I level 2", "I level 1 "},
                {"I level 1", "I level 2", "I level 1 "}}));

struct Verbosity {
  LogLevel least;
  std::vector<std::string> kept;
};

class LogLevelTest : public ::testing::TestWithParam<Verbosity> {
 protected:
  // The level is global, so it is set to Info after each case, even a failed one; otherwise the
  // Error case would silence later tests.
  ~LogLevelTest() override { Log::SetLevel(LogLevel::Info); }
};

TEST_P(LogLevelTest, LinesBelowTheChosenLevelAreDropped) {
  testing::LogCapture log;
  Log::SetLevel(GetParam().least);
  Log::Info("an information");
  Log::Warning("a warning");
  Log::Error("an error");
  EXPECT_EQ(log.lines(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(Verbosity{LogLevel::Info,
                                                     {"an information", "a warning", "an error"}},
                                           Verbosity{LogLevel::Warning, {"a warning", "an error"}},
                                           Verbosity{LogLevel::Error, {"an error"}}));

}  // namespace
}  // namespace engine
