/*
 * Plays the result screens inside the test's own process: the boot scene is loaded, a win or a
 * loss is triggered directly on the HUD controller, and buttons are tapped. The tests then check
 * the money, the saved level, the queued events and the moment the main scene is loaded again. The
 * RunFor amounts stop shortly before and shortly after that moment, so they depend on the length
 * of the fade.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/ui/UIController.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::SceneManager;
using ui_test::Get;
using ui_test::Named;

// The real game from its boot scene: the main scene loaded and its HUD started.
class ResultFlowTest : public ::testing::Test {
 protected:
  ResultFlowTest() {
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
    game.RunFor(0.3);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainScene");
  }

  // A finger taps the middle of the named button, as a player would.
  void Tap(std::string_view button) {
    game.Tap(engine::RectTransform::Of(Named(button)).PixelAdjustedRect().center());
  }
  static float Money() { return engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f); }
  // The default of -1 means never saved, since 0 is a real value for the first level.
  static int SavedLevel() { return engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, -1); }

  engine::testing::TestEngine game;
};

TEST_F(ResultFlowTest, WinningTheFirstLevelPaysItsRewardAndContinueLeadsToTheNext) {
  EXPECT_EQ(Get<engine::Text>("MoneyCount").text(), "0");
  Singleton<UIController>::Instance().EnableWinUI();
  EXPECT_FLOAT_EQ(Money(), 58.0f) << "paid the moment the screen opens";
  game.RunFor(1.1);
  EXPECT_EQ(Get<engine::Text>("LevelCompleteText").text(), "LEVEL 1 COMPLETED");
  EXPECT_EQ(Get<engine::Text>("RewardText").text(), "+58");

  // Watches the first scene's controller: the reference is expected to turn false once that scene
  // is replaced.
  const engine::Ref<UIController> firstHud(Singleton<UIController>::Instance());
  Tap("ContinueButton");
  EXPECT_EQ(ui_test::QueuedLevelIds(game.dataDir(), "level_completed"),
            std::vector<std::string>{"1_1"});
  game.RunFor(0.4);
  EXPECT_TRUE(firstHud) << "the scene waits for the fade";
  EXPECT_EQ(SavedLevel(), -1);

  // Together with the 0.4 above this puts the reload between 0.4 and 0.55 seconds after the tap.
  game.RunFor(0.15);
  EXPECT_FALSE(firstHud) << "the main scene was loaded again";
  EXPECT_EQ(SavedLevel(), 1);
  EXPECT_EQ(Singleton<LevelManager>::Instance().GetCurrentLevel(), "1_2");
  game.Frame();
  EXPECT_EQ(Get<engine::Text>("MoneyCount").text(), "58");
  EXPECT_FLOAT_EQ(Money(), 58.0f) << "paid once";
}

TEST_F(ResultFlowTest, ALossAfterWhichAWinComesRestartsTheSameLevel) {
  UIController& hud = Singleton<UIController>::Instance();
  hud.EnableRestartUI();
  // The win comes second and must change nothing: no win screen, no money.
  hud.EnableWinUI();
  game.RunFor(0.6);
  EXPECT_EQ(Get<engine::Text>("LevelFailedText").text(), "LEVEL 1 FAILED");
  EXPECT_FALSE(Named("WinScreen").activeSelf());
  EXPECT_FLOAT_EQ(Money(), 0.0f);

  Tap("RestartButton");
  EXPECT_EQ(ui_test::QueuedLevelIds(game.dataDir(), "level_failed"),
            std::vector<std::string>{"1_1"});
  game.RunFor(1.4);
  EXPECT_EQ(SavedLevel(), -1);
  // Here the reload falls between 1.4 and 1.55 seconds after the tap. It replaces the controller,
  // so hud is not used past this point.
  game.RunFor(0.15);
  EXPECT_EQ(SavedLevel(), 0);
  EXPECT_EQ(Singleton<LevelManager>::Instance().GetCurrentLevel(), "1_1");
  EXPECT_FALSE(Singleton<UIController>::Instance().LEVEL_COMPLETE()) << "a fresh attempt";
}

}  // namespace
}  // namespace game
