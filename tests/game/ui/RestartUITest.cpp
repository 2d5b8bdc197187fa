/*
 * Drives the failure screen alone, in a small scene authored from JSON with a level manager, a
 * title and two feedback probes. The fixture stores the level and builds the scene, then each test
 * opens the screen and reads the outcome from the title, the probes, the queued events and the
 * save store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Text.h"
#include "game/flow/Saves.h"
#include "game/ui/RestartUI.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace ui_test;

// The failure screen of the third level of the first stage.
class RestartUITest : public ::testing::Test {
 protected:
  RestartUITest() {
    // Saved levels count from zero: 2 is the third level, which the title shows as 3 and the event
    // reports as 1_3.
    engine::CurrentSaveStore().SaveInt(Saves::LEVEL_SAVEKEY, 2);
    nlohmann::json objects = {
        LevelManagerObject({5}),
        ObjectWith("restart", {Component("CanvasGroup", {{"alpha", 0}}),
                               Component("RestartUI", {{"_restartPanelShow", {{"ref", "show"}}},
                                                       {"_fadeIN", {{"ref", "fade"}}},
                                                       {"levelFailedText", {{"ref", "title"}}}})}),
        Object("title", "Text", {{"text", "LEVEL <level/> FAILED"}})};
    AddFeedbackProbe(objects, "show");
    AddFeedbackProbe(objects, "fade");
    Author(objects);
    restart = &Get<RestartUI>("restart");
  }

  static std::string Title() { return Get<engine::Text>("title").text(); }
  static int SavedLevel() { return engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, -1); }

  engine::testing::TestEngine game;
  RestartUI* restart = nullptr;
};

TEST_F(RestartUITest, OpensOnceWithTheLevelNumber) {
  restart->EnableRespawnUI();
  EXPECT_EQ(Title(), "LEVEL 3 FAILED");
  EXPECT_TRUE(restart->isWindowOpen);
  EXPECT_TRUE(Played("show"));
  // Putting the placeholder back makes a second fill visible: it would turn the title into LEVEL 3
  // FAILED again.
  Get<engine::Text>("title").text("LEVEL <level/> FAILED");
  restart->EnableRespawnUI();
  EXPECT_EQ(Title(), "LEVEL <level/> FAILED") << "an open screen is not filled again";
  EXPECT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 0.0f);
}

TEST_F(RestartUITest, RestartReportsTheLossAndReplaysTheLevelOneAndAHalfRealSecondsLater) {
  restart->EnableRespawnUI();
  // With game time stopped, the reload can come only from a delay that counts real time.
  engine::Time::timeScale(0.0f);
  restart->RestartLevel();
  EXPECT_TRUE(Played("fade"));
  EXPECT_EQ(QueuedLevelIds(game.dataDir(), "level_failed"), std::vector<std::string>{"1_3"});
  // The -1 is a marker that the reload overwrites with 2. Looking after 1.45 and again after 1.55
  // seconds brackets the delay of 1.5.
  engine::CurrentSaveStore().SaveInt(Saves::LEVEL_SAVEKEY, -1);
  game.RunFor(1.45);
  EXPECT_EQ(SavedLevel(), -1) << "not yet";
  game.RunFor(0.1);
  EXPECT_EQ(SavedLevel(), 2) << "the same level again";
}

}  // namespace
}  // namespace game
