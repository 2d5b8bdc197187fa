/*
 * Runs the built game as a player would and checks its exit status, its output and the files it
 * leaves. A typical test plays a short run into a temporary data directory, then reads the saved
 * state back through a second process with --print-state and parses it as JSON. The tests expect
 * status 0 for a normal end, 2 for refused options and 1 for content that would not load. The last
 * ones run on a copy of the content with one bad field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/SaveStore.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"
#include "tests/e2e/Process.h"
#include "tests/engine/store/StoreTestFiles.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

// A separate process reads the state, so only what the earlier run left on disk can show up.
// Output that is not JSON makes parse throw, which fails the calling test.
nlohmann::json PrintState(const TempDir& data) {
  const ProcessResult printed = RunGameBinary({"--print-state", "--data-dir", data.path()});
  EXPECT_EQ(printed.exitCode, 0) << printed.err;
  return nlohmann::json::parse(printed.out);
}

TEST(PlayerProgramTest, OneSecondOnAFreshInstallSavesTheStageButNoLevel) {
  TempDir data;
  const ProcessResult run =
      RunGameBinary({"--headless", "--seconds", "1", "--seed", "3", "--data-dir", data.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json state = PrintState(data);
  EXPECT_EQ(state["STAGE_SAVEKEY"], 0);
  EXPECT_FALSE(state.contains("LEVEL_SAVEKEY"));
  EXPECT_FALSE(state.contains("MONEY_SAVEKEY")) << "keys never written are left out";
}

TEST(PlayerProgramTest, PrintStateOfAnEmptyDirectoryIsEmptyAndCreatesNothing) {
  TempDir data;
  // The output must be an empty JSON object; empty text would not parse and null would not compare
  // equal.
  EXPECT_EQ(PrintState(data), nlohmann::json::object());
  EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

// The state of a folder on a full or read-only disk, with rows no build of the game writes
// (numbers beyond their types): printed as valid JSON of what can be read, without an error.
TEST(PlayerProgramTest, PrintStateOfAFolderThatCannotBeWrittenShowsTheValidValues) {
  using game::Saves;
  TempDir data;
  const std::filesystem::path saves = data.path() / engine::kSaveStoreFile;
  {
    // The store is destroyed at the end of this block, before the raw connection adds its rows to
    // the same file.
    engine::SaveStore store(saves);
    store.SaveInt(Saves::STAGE_SAVEKEY, 2);
    store.SaveFloat(Saves::MONEY_SAVEKEY, 174.0f);
  }
  // 4294967297 is 2^32 + 1: cut to 32 bits it would pass for level 1. 1e308 is far above the
  // largest float, about 3.4e38, and JSON has no way to write the infinity it could turn into.
  engine::testing::RawConnection(saves).Query(
      "INSERT INTO saves VALUES('" + std::string(Saves::LEVEL_SAVEKEY) +
      "', 'int', 4294967297);"
      "INSERT INTO saves VALUES('" +
      std::string(Saves::GEMS_SAVEKEY) + "', 'float', 1e308)");
  // Set up only after the rows are in place, as the setup itself has to write to the file; it
  // lasts until the test ends.
  const engine::testing::FileSizeLimit full(0);
  const ProcessResult printed = RunGameBinary({"--print-state", "--data-dir", data.path()});
  EXPECT_EQ(printed.exitCode, 0);
  // The two bad rows are left out silently: neither a message nor a null or clamped value may
  // stand for them.
  EXPECT_EQ(printed.err, "");
  EXPECT_EQ(nlohmann::json::parse(printed.out),
            nlohmann::json::parse(R"({"MONEY_SAVEKEY": 174.0, "STAGE_SAVEKEY": 2})"));
}

TEST(PlayerProgramTest, ResetStateStartsOverAsAFreshInstall) {
  TempDir data;
  ASSERT_EQ(RunGameBinary({"--headless", "--seconds", "0.5", "--data-dir", data.path()}).exitCode,
            0);
  // Without saved values to begin with, the empty state after the reset would prove nothing.
  ASSERT_FALSE(PrintState(data).empty());
  // With both options in one run the reset has to come first, since the state printed is expected
  // to be empty already.
  const ProcessResult reset =
      RunGameBinary({"--reset-state", "--print-state", "--data-dir", data.path()});
  EXPECT_EQ(reset.exitCode, 0) << reset.err;
  EXPECT_EQ(nlohmann::json::parse(reset.out), nlohmann::json::object());
}

TEST(PlayerProgramTest, WithoutAWindowItSaysItRunsHeadless) {
  TempDir data;
  // SDL's dummy video driver has no GL windows, like a machine without a display.
  const ProcessResult run = RunGameBinary({"--seconds", "0.1", "--data-dir", data.path()},
                                          {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(run.exitCode, 0);
  // Only the text around the parentheses is checked, so the reason given inside them may vary
  // between systems.
  EXPECT_NE(run.err.find("RENDER ERROR -> no window ("), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("): the game runs headless."), std::string::npos) << run.err;
}

// Wherever SDL's video ends up without a display (its offscreen driver draws where nobody sees,
// its dummy one draws nowhere), the player is told once and the game runs headless.
TEST(PlayerProgramTest, WithoutADisplayTheGameSaysSoOnceAndRunsHeadless) {
  // The first entry is a bare name, which removes the variable and leaves the choice of driver to
  // SDL; the other two force one.
  for (const char* driver :
       {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
    TempDir data;
    const ProcessResult run = RunGameBinary(
        {"--seconds", "0.5", "--log-level", "warning", "--data-dir", data.path()},
        {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", driver, "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(run.exitCode, 0) << driver;
    // One newline in all of standard error means the message is the only output there, not merely
    // that it appears once.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << driver << "\n" << run.err;
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind("error: RENDER ERROR -> no window (", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("): the game runs headless."), std::string::npos) << run.err;
    // The default of -1 tells a missing key from the stage 0 that a run saves.
    EXPECT_EQ(PrintState(data).value("STAGE_SAVEKEY", -1), 0) << "the game played";
  }
}

TEST(PlayerProgramTest, VersionIsTheProjectsOne) {
  const ProcessResult version = RunGameBinary({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "korvandel " KORVANDEL_VERSION "\n");
}

TEST(PlayerProgramTest, BadOptionsGiveOneLineAndStatusTwo) {
  // Besides unknown names and missing values, the list holds values that start well but do not end
  // so (60x, 540x960x2), well-formed ones that are refused for their size (0 frames per second, a
  // window 10 wide) and options that exclude each other, such as --headless with --screenshot. A
  // content folder that does not exist counts as a bad option with status 2, unlike a broken scene
  // inside an existing one, which gives 1.
  const std::vector<std::vector<std::string>> cases = {{"--bogus"},
                                                       {"--seconds"},
                                                       {"--seconds", "soon"},
                                                       {"--seconds", "-1"},
                                                       {"--fps", "0"},
                                                       {"--seed", "-4"},
                                                       {"--data-dir"},
                                                       {"--data-dir", ""},
                                                       {"--fps", "60x"},
                                                       {"--window", "540"},
                                                       {"--window", "10x960"},
                                                       {"--window", "540x960x2"},
                                                       {"--screenshot"},
                                                       {"--headless", "--screenshot", "a.png"},
                                                       {"--autoplay", "wildly"},
                                                       {"--replay", "run.json", "--autoplay"},
                                                       {"--replay", "run.json", "--watch"},
                                                       {"--headless", "--content", "/nowhere/k"},
                                                       {"--log-level", "loud"},
                                                       {"--log-level"}};
  for (const auto& arguments : cases) {
    const ProcessResult run = RunGameBinary(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.front();
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("korvandel: ", 0), 0u) << run.err;
  }
}

TEST(PlayerProgramTest, HelpListsTheOptions) {
  const ProcessResult help = RunGameBinary({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // The names are looked up as plain text in any order. A new option goes unnoticed here until it
  // is added to this list.
  for (const char* option :
       {"--headless", "--data-dir", "--seed", "--seconds", "--fps", "--print-state",
        "--reset-state", "--window", "--screenshot", "--autoplay", "--record", "--replay",
        "--watch", "--dev", "--log-level", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace korvandel::testing

namespace korvandel::testing {
namespace {

// A copy of the game's content whose main scene has a field of the wrong kind.
void CopyContentWithABrokenMainScene(const TempDir& content) {
  std::filesystem::copy(KORVANDEL_CONTENT_DIR, content.path(),
                        std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = content.path() / "scenes/MainScene.json";
  std::ifstream in(scene);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The text has to match the scene file exactly, spacing included. If the field's value or layout
  // changes there, the assertion below fails, and this string must follow.
  const std::string good = "\"_delayToCarEnter\": 0.5";
  ASSERT_NE(text.find(good), std::string::npos);
  // The new value is a quoted string, so the file stays valid JSON and the failure comes from the
  // check of the field's type, not from the parser.
  text.replace(text.find(good), good.size(), "\"_delayToCarEnter\": \"soon\"");
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the game starts.
  std::ofstream(scene) << text;
}

TEST(PlayerProgramTest, ABrokenMainSceneEndsAHeadlessRunWithItsLineAndStatusOne) {
  TempDir content;
  CopyContentWithABrokenMainScene(content);
  TempDir data;
  const ProcessResult run = RunGameBinary({"--headless", "--seconds", "5", "--content",
                                           content.path().string(), "--data-dir", data.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("CONTENT ERROR -> scenes/MainScene.json "), std::string::npos) << run.err;
  // The message must lead to the field itself and name the kind of value expected, so a content
  // author can find it.
  EXPECT_NE(run.err.find("/fields/_delayToCarEnter: expected a number"), std::string::npos)
      << run.err;
}

// The windowed game shows the line instead and goes on drawing (here until its picture is
// taken); the run still ends with status 1, as the content would not load.
TEST(PlayerProgramTest, ABrokenMainSceneAtTheWindowIsShownAndTheGameGoesOn) {
  TempDir content;
  CopyContentWithABrokenMainScene(content);
  TempDir data;
  const std::filesystem::path picture = data.path() / "error.png";
  const ProcessResult run =
      RunGameBinary({"--screenshot", picture.string(), "--seconds", "0.5", "--content",
                     content.path().string(), "--data-dir", data.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << run.err;
  // The game keeps drawing for half a second after the failure, so a single line also shows that
  // the error is not repeated with each frame.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("CONTENT ERROR -> scenes/MainScene.json "), std::string::npos) << run.err;
}

}  // namespace
}  // namespace korvandel::testing
