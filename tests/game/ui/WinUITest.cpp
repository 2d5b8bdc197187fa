/*
 * Drives the win screen through a small authored scene that holds the screen, two text fields and
 * two feedback probes. The fixture seeds the save store first and then builds the scene; the tests
 * open the screen, step frames and read back texts, money and played feedbacks. The payout happens
 * on opening, whereas the shown reward climbs over the following second, so money and text are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/store/StoreService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/Saves.h"
#include "game/ui/WinUI.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace ui_test;

// The win screen of the third level of the second stage, with 10 coins already saved.
class WinUITest : public ::testing::Test {
 protected:
  WinUITest() {
    // The engine is a member, so it is already up when this body writes to the save store. The
    // values go in before the scene is authored, so that they are there for whatever its
    // components load.
    engine::SaveStore& store = engine::CurrentSaveStore();
    store.SaveInt(Saves::STAGE_SAVEKEY, 1);
    store.SaveInt(Saves::LEVEL_SAVEKEY, 2);
    store.SaveFloat(Saves::MONEY_SAVEKEY, 10.0f);
    // The panel starts at alpha 0, so an alpha of 1 in a later check can only come from the fade.
    nlohmann::json objects = {
        LevelManagerObject({5, 5}),
        ObjectWith("win", {Component("CanvasGroup", {{"alpha", 0}}),
                           Component("WinUI", {{"_winPanelShow", {{"ref", "show"}}},
                                               {"_fadeIN", {{"ref", "fade"}}},
                                               {"_levelCompleteText", {{"ref", "title"}}},
                                               {"_rewardText", {{"ref", "reward"}}}})}),
        Object("title", "Text", {{"text", "LEVEL <level/> COMPLETED"}}),
        Object("reward", "Text", {{"text", "+<reward/>"}})};
    AddFeedbackProbe(objects, "show");
    AddFeedbackProbe(objects, "fade");
    Author(objects);
    win = &Get<WinUI>("win");
  }

  static float Money() { return engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f); }
  static std::string Title() { return Get<engine::Text>("title").text(); }
  static std::string Reward() { return Get<engine::Text>("reward").text(); }

  engine::testing::TestEngine game;
  WinUI* win = nullptr;
};

TEST_F(WinUITest, OpeningNamesTheLevelAndPaysTheRewardAtOnce) {
  win->EnableWinUI();
  // The saved level index counts from zero: 2 is shown as 3.
  EXPECT_EQ(Title(), "LEVEL 3 COMPLETED") << "the level within the stage, no stage number";
  EXPECT_EQ(Reward(), "+0");
  // The 10 saved coins plus a reward of 58, paid while the text still reads +0.
  EXPECT_FLOAT_EQ(Money(), 68.0f);
  EXPECT_TRUE(win->isWindowOpen);
  EXPECT_TRUE(Played("show"));
  EXPECT_FALSE(Played("fade"));
}

TEST_F(WinUITest, CounterClimbsThroughRoundedValuesToTheRewardInOneSecond) {
  win->EnableWinUI();
  std::set<std::string> shown;
  // One frame short of the full second, so the counter must still be below 58 here; the sixtieth
  // frame after the loop completes it.
  for (int frame = 0; frame < 59; ++frame) {
    game.Frame();
    shown.insert(Reward());
  }
  EXPECT_LT(win->currentReward, 58.0f) << "still counting";
  EXPECT_GT(shown.size(), 10u) << "passes through intermediate values";
  for (const std::string& text : shown) EXPECT_EQ(text.find('.'), std::string::npos) << text;
  game.Frame();
  EXPECT_EQ(Reward(), "+58");
  EXPECT_FLOAT_EQ(win->currentReward, 58.0f);
}

TEST_F(WinUITest, ASecondOpeningChangesNeitherTextsNorMoney) {
  win->EnableWinUI();
  // Runs past the one-second count, so the second opening meets a finished counter.
  game.RunFor(1.1);
  win->EnableWinUI();
  game.RunFor(0.5);
  EXPECT_EQ(Title(), "LEVEL 3 COMPLETED");
  EXPECT_EQ(Reward(), "+58");
  // A second payout would make this 126.
  EXPECT_FLOAT_EQ(Money(), 68.0f);
}

TEST_F(WinUITest, FrozenGameHoldsTheCounterButNotTheFadeOrTheWayOn) {
  engine::Time::timeScale(0.0f);
  win->EnableWinUI();
  game.RunFor(1.0);
  EXPECT_EQ(Reward(), "+0");
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("win").alpha(), 1.0f) << "the panel fade is real time";

  win->ContinueLevel();
  EXPECT_TRUE(Played("fade"));
  // Both saved indexes count from zero, so stage 1 and level 2 are queued as 2_3.
  EXPECT_EQ(QueuedLevelIds(game.dataDir(), "level_completed"), std::vector<std::string>{"2_3"});
  // The saved level advances between 0.45 and 0.55 seconds after continuing. With the time scale
  // at zero, a delay in game time would never end.
  game.RunFor(0.45);
  EXPECT_EQ(engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, -1), 2) << "not yet";
  game.RunFor(0.1);
  EXPECT_EQ(engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, -1), 3);
  EXPECT_FLOAT_EQ(Money(), 68.0f) << "continuing pays nothing more";
}

}  // namespace
}  // namespace game
