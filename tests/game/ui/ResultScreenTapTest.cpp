#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/store/StoreService.h"
#include "engine/ui/Text.h"
#include "game/flow/Saves.h"
#include "game/ui/RestartUI.h"
#include "game/ui/WinUI.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace ui_test;

// Both result screens of the third level of the first stage (of five levels).
class ResultScreenTapTest : public ::testing::Test {
 protected:
  ResultScreenTapTest() {
    engine::CurrentSaveStore().SaveInt(Saves::LEVEL_SAVEKEY, 2);
    nlohmann::json objects = {
        LevelManagerObject({5}),
        ObjectWith("win", {Component("CanvasGroup", {{"alpha", 0}}),
                           Component("WinUI", {{"_winPanelShow", {{"ref", "show"}}},
                                               {"_fadeIN", {{"ref", "fade"}}},
                                               {"_levelCompleteText", {{"ref", "title"}}},
                                               {"_rewardText", {{"ref", "reward"}}}})}),
        ObjectWith("restart", {Component("CanvasGroup", {{"alpha", 0}}),
                               Component("RestartUI", {{"_restartPanelShow", {{"ref", "show"}}},
                                                       {"_fadeIN", {{"ref", "fade"}}},
                                                       {"levelFailedText", {{"ref", "title"}}}})}),
        Object("title", "Text", {{"text", "LEVEL <level/>"}}),
        Object("reward", "Text", {{"text", "+<reward/>"}})};
    AddFeedbackProbe(objects, "show");
    AddFeedbackProbe(objects, "fade");
    Author(objects);
  }

  engine::testing::TestEngine game;
};

struct TapCase {
  std::string screen;
  std::function<void()> open;
  std::function<void()> press;
  std::string event;
  float delay;     // real seconds from the press to the reload
  int savedLevel;  // the level the reload plays
};

// Players tap again when nothing seems to happen at once. Only the first tap leads on: the
// dashboards see the level once, and a won level advances by one, not by one per tap.
TEST_F(ResultScreenTapTest, AResultScreenAnswersOnlyTheFirstTapOfItsButton) {
  // The restart first: the level manager of this scene keeps the advance a win makes.
  const std::vector<TapCase> cases = {
      {"restart", [] { Get<RestartUI>("restart").EnableRespawnUI(); },
       [] { Get<RestartUI>("restart").RestartLevel(); }, "level_failed", 1.5f, 2},
      {"win", [] { Get<WinUI>("win").EnableWinUI(); }, [] { Get<WinUI>("win").ContinueLevel(); },
       "level_completed", 0.5f, 3},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.screen);
    c.open();
    c.press();
    c.press();
    game.RunFor(c.delay / 2);
    c.press();
    game.RunFor(c.delay + 0.2);
    EXPECT_EQ(QueuedLevelIds(game.dataDir(), c.event), std::vector<std::string>{"1_3"});
    EXPECT_EQ(engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, -1), c.savedLevel);
  }
}

}  // namespace
}  // namespace game
