/*
 * Runs the same checks in a game with the development shortcuts and in one without them. The
 * constructor picks the engine options from the test parameter and starts a run, and the tests
 * compare the outcome with that same parameter. The two kinds of shortcut refuse differently in a
 * player's game: the key is ignored without a word, while a test hook writes an error line that
 * Refusals counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/InputInjector.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/game/MainSceneRun.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

struct Build {
  const char* name;
  bool development;  // run as with the player program's --dev
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Build& build, std::ostream* out) {
  *out << build.name;
}

// The real game riding in a run, as a player's game and as a developer's.
class DevelopmentShortcutsTest : public testing::MainSceneRun,
                                 public ::testing::WithParamInterface<Build> {
 protected:
  DevelopmentShortcutsTest()
      : MainSceneRun(GetParam().development ? testing::WithDevelopmentShortcuts()
                                            : engine::testing::TestEngineOptions{}) {
    StartTheRun();
  }

  static PlayerAnimatorController& Player() { return Get<PlayerAnimatorController>("Player"); }
  long Refusals(const std::string& hook) const {
    // Must match the logged text in full, since lines are compared whole.
    const std::string line =
        "PLAYER ERROR -> " + hook + " is a development hook: it runs only with the --dev option";
    return std::count(log.errors().begin(), log.errors().end(), line);
  }

  // Constructed after the base class and before the constructor body starts the run.
  engine::testing::LogCapture log;
};

TEST_P(DevelopmentShortcutsTest, TheKeyGKillsTheCharacterOnlyInADevelopersGame) {
  engine::InputInjector::KeyDown(engine::KeyCode::G);
  game.Frame();
  engine::InputInjector::KeyUp(engine::KeyCode::G);
  // Long enough for the restart screen, which follows a death by about a second.
  game.RunFor(1.2);
  EXPECT_EQ(Player().killed, GetParam().development);
  EXPECT_EQ(Named("RestartScreen").activeSelf(), GetParam().development);
  EXPECT_TRUE(log.errors().empty()) << "a player's key press is no error";
}

TEST_P(DevelopmentShortcutsTest, TheTestHooksRunOnlyInADevelopersGameAndSaySoElsewhere) {
  // The win is checked before the kill, and no frame runs in between, so both hooks must take
  // effect within the call.
  Player().WinTest();
  EXPECT_EQ(Named("WinScreen").activeSelf(), GetParam().development);
  Player().KillTest();
  EXPECT_EQ(Player().killed, GetParam().development);
  const long refused = GetParam().development ? 0 : 1;
  EXPECT_EQ(Refusals("WinTest"), refused);
  EXPECT_EQ(Refusals("KillTest"), refused);
}

INSTANTIATE_TEST_SUITE_P(Builds, DevelopmentShortcutsTest,
                         ::testing::Values(Build{"PlayersGame", false},
                                           Build{"DevelopersGame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
