/*
 * Checks how command-line arguments, together with an environment passed in as plain values, turn
 * into options or an error text. Each test hands ParseOptions the home folders and content folder
 * it is to see. Two tables drive the parameterised tests, one for the saves folder and one for the
 * log level; the plain tests cover refusals, runs that need no home, and the choice of content
 * folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace korvandel {
namespace {

struct Homes {
  std::optional<std::string> xdgDataHome, home, accountHome;
  std::string dataDir;  // empty: refused
};

// GoogleTest finds this by argument-dependent lookup and describes a failing row with it. An unset
// folder prints as "-" and an empty one as nothing, so the two can be told apart.
void PrintTo(const Homes& homes, std::ostream* out) {
  *out << homes.xdgDataHome.value_or("-") << " " << homes.home.value_or("-") << " "
       << homes.accountHome.value_or("-");
}

class DataDirTest : public ::testing::TestWithParam<Homes> {};

// The player's saves go to an absolute folder of theirs, never to one relative to wherever the
// game was started; with none at all the game says so and asks for --data-dir.
TEST_P(DataDirTest, TheSavesGoToTheFirstAbsoluteHomeFolderFound) {
  const Homes& homes = GetParam();
  const ParseResult parsed =
      ParseOptions({"--headless"}, {.xdgDataHome = homes.xdgDataHome,
                                    .home = homes.home,
                                    .accountHome = homes.accountHome,
                                    .contentBesideGame = "/opt/k/share/korvandel"});
  EXPECT_EQ(parsed.options.dataDir.string(), homes.dataDir);
  // An error must come exactly when the row expects no folder: both sides are true for
  // "/x/korvandel" and both false for "".
  EXPECT_EQ(parsed.error.empty(), !homes.dataDir.empty()) << parsed.error;
  // The empty environment shows that an explicit folder needs no home, and that it may be relative
  // although a home may not.
  const ParseResult given = ParseOptions({"--data-dir", "saves"}, {});
  EXPECT_EQ(given.error, "");
  EXPECT_EQ(given.options.dataDir, "saves") << "--data-dir is taken as given";
}

// The order is XDG_DATA_HOME, HOME, then the account's home, and an unset, empty or relative value
// is passed over. So {"relative", "/h", "/a"} falls through to /h and gets .local/share/korvandel
// appended, whereas an XDG folder gets only korvandel. The last two rows leave no absolute
// candidate and expect a refusal.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirTest,
    ::testing::Values(Homes{"/x", "/h", "/a", "/x/korvandel"},
                      Homes{std::nullopt, "/h", "/a", "/h/.local/share/korvandel"},
                      Homes{"", "/h", "/a", "/h/.local/share/korvandel"},
                      Homes{"relative", "/h", "/a", "/h/.local/share/korvandel"},
                      Homes{std::nullopt, std::nullopt, "/a", "/a/.local/share/korvandel"},
                      Homes{std::nullopt, "", "/a", "/a/.local/share/korvandel"},
                      Homes{std::nullopt, ".", "/a", "/a/.local/share/korvandel"},
                      Homes{std::nullopt, std::nullopt, std::nullopt, ""},
                      Homes{"x", "y", "", ""}));

TEST(OptionsTest, WithNoHomeOnlyWhatNeedsNoSavesRuns) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"--replay", "run.json"}})
    EXPECT_EQ(ParseOptions(arguments, {}).error, "") << arguments.front();
  EXPECT_EQ(ParseOptions({"--print-state"}, {}).error,
            "there is no folder for the saved state: neither XDG_DATA_HOME nor HOME names one "
            "and the account has no home folder (give --data-dir DIR)");
}

struct Verbosity {
  std::vector<std::string> arguments;
  engine::LogLevel level;
};

void PrintTo(const Verbosity& verbosity, std::ostream* out) {
  for (const std::string& argument : verbosity.arguments) *out << argument << " ";
}

class LogLevelOptionTest : public ::testing::TestWithParam<Verbosity> {};

// A player at the window reads only what went wrong; tests and tools read the game's lines.
TEST_P(LogLevelOptionTest, ThePlayerAtTheWindowHearsLessThanATool) {
  // The home is given so that the parse does not fail for want of a saves folder.
  const ParseResult parsed = ParseOptions(GetParam().arguments, {.home = "/h"});
  ASSERT_EQ(parsed.error, "");
  // An explicit level wins; the default is worked out from the other options only when none was
  // given.
  EXPECT_EQ(parsed.options.logLevel.value_or(DefaultLogLevel(parsed.options)), GetParam().level);
}

// Recording alone still counts as play at the window and stays at Warning, while --seconds,
// --screenshot, --autoplay and --replay each raise the level to Info even without --headless. The
// last row shows that asking for Warning explicitly still overrides the Info of a headless run.
INSTANTIATE_TEST_SUITE_P(
    Runs, LogLevelOptionTest,
    ::testing::Values(Verbosity{{}, engine::LogLevel::Warning},
                      Verbosity{{"--window", "300x500"}, engine::LogLevel::Warning},
                      Verbosity{{"--record", "run.json"}, engine::LogLevel::Warning},
                      Verbosity{{"--headless"}, engine::LogLevel::Info},
                      Verbosity{{"--seconds", "5"}, engine::LogLevel::Info},
                      Verbosity{{"--screenshot", "a.png"}, engine::LogLevel::Info},
                      Verbosity{{"--autoplay"}, engine::LogLevel::Info},
                      Verbosity{{"--replay", "run.json"}, engine::LogLevel::Info},
                      Verbosity{{"--log-level", "info"}, engine::LogLevel::Info},
                      Verbosity{{"--headless", "--log-level", "error"}, engine::LogLevel::Error},
                      Verbosity{{"--headless", "--log-level", "warning"},
                                engine::LogLevel::Warning}));

// An unknown name and a missing value get different messages, and the first quotes the word it
// refused.
TEST(OptionsTest, ALogLevelOfAnotherNameIsRefused) {
  EXPECT_EQ(ParseOptions({"--log-level", "debug"}, {.home = "/h"}).error,
            "--log-level takes error, warning or info, not 'debug'");
  EXPECT_EQ(ParseOptions({"--log-level"}, {.home = "/h"}).error, "--log-level needs a value");
}

TEST(OptionsTest, TheContentFolderIsTheOneBesideTheGameUnlessOneIsGiven) {
  const Environment environment{.home = "/h", .contentBesideGame = "/opt/k/share/korvandel"};
  EXPECT_EQ(ParseOptions({}, environment).options.contentDir, "/opt/k/share/korvandel");
  EXPECT_EQ(ParseOptions({"--content", "mine"}, environment).options.contentDir, "mine");
  EXPECT_EQ(ParseOptions({}, {.home = "/h"}).options.contentDir, "") << "none found";
}

}  // namespace
}  // namespace korvandel
