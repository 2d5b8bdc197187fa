/*
 * Runs the HUD controller in a small scene with a level manager, a car, both result screens and
 * feedback probes. `Build` has to come first in every test: it stores the progress and amounts,
 * authors the scene and runs the frame in which the HUD starts and fills its bar, labels and
 * amounts. Tests then call the controller as the game would, to start the run, report kills or end
 * the level, and read the results from the scene's objects and the save store. Changed time scales
 * tell effects on game time from those on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/StoreService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Saves.h"
#include "game/ui/UIController.h"
#include "game/world/CarMovement.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace ui_test;

// `LitIcons` takes an icon as lit when its colour equals this one, so a change of the template's
// colour has to be made here too.
constexpr engine::Color kLit{1.0f, 75.0f / 255.0f, 58.0f / 255.0f, 1.0f};  // the icon template's

// Both numbers count from zero, as they are saved: {0, 3} is the fourth level of the first stage.
struct Place {
  int stage = 0;
  int level = 0;
};

// The HUD on the game's own cell and icon templates, over a level manager of `stageLevels`,
// entered at the saved `place`, and the two result screens it opens.
class UIControllerTest : public ::testing::Test {
 protected:
  // The store is filled before the scene is authored, because the HUD reads progress and amounts
  // when it starts. Until this has run, `hud` is null and the scene has no objects to look up.
  void Build(const std::vector<int>& stageLevels, Place place, float money = 0, float gems = 0) {
    engine::SaveStore& store = engine::CurrentSaveStore();
    store.SaveInt(Saves::STAGE_SAVEKEY, place.stage);
    store.SaveInt(Saves::LEVEL_SAVEKEY, place.level);
    store.SaveFloat(Saves::MONEY_SAVEKEY, money);
    store.SaveFloat(Saves::GEMS_SAVEKEY, gems);
    nlohmann::json objects = {
        LevelManagerObject(stageLevels),
        ObjectWith(
            "hud",
            {Component("CanvasGroup"),
             Component("UIController",
                       {{"_fadeOUT", {{"ref", "fadeOut"}}},
                        {"_startGameFeedback", {{"ref", "startGame"}}},
                        {"_restartUI", {{"ref", "restart"}}},
                        {"_winUI", {{"ref", "win"}}},
                        {"_playerCar", {{"ref", "car"}}},
                        {"moneyCount", {{"ref", "money"}}},
                        {"gemsCount", {{"ref", "gems"}}},
                        {"levelCurrent", {{"ref", "levelCurrent"}}},
                        {"levelMext", {{"ref", "levelNext"}}},
                        {"UI", {{"ref", "hud"}}},
                        {"_levelPartTemplate", {{"template", "templates/hud_level_cell.json"}}},
                        {"_levelPartParent", {{"ref", "cells"}}},
                        {"_enemyPart", {{"template", "templates/hud_enemy_icon.json"}}},
                        {"_enemyPartParent", {{"ref", "icons"}}},
                        {"_particleSystem", {{"ref", "shieldHit"}}},
                        {"_hiddenWhenLevelEnds", {{{"ref", "aimMark"}}, {{"ref", "warning"}}}}})}),
        Object("aimMark", "RectTransform"),
        Object("warning", "Text"),
        Object("money", "Text", {{"text", "?"}}),
        Object("gems", "Text", {{"text", "?"}}),
        Object("levelCurrent", "Text", {{"text", "STAGE <levelCurrent/>"}}),
        Object("levelNext", "Text", {{"text", "<levelNext/>"}}),
        Object("cells", "RectTransform"),
        Object("icons", "RectTransform"),
        Object("shieldHit", "ParticleSystem", {{"looping", false}}),
        Object("car", "CarMovement", {{"_movementSpeed", 35}, {"_animate", true}}),
        ObjectWith("win", {Component("CanvasGroup", {{"alpha", 0}}),
                           Component("WinUI", {{"_winPanelShow", {{"ref", "winShow"}}},
                                               {"_fadeIN", {{"ref", "winFade"}}},
                                               {"_levelCompleteText", {{"ref", "winTitle"}}},
                                               {"_rewardText", {{"ref", "winReward"}}}})}),
        ObjectWith("restart",
                   {Component("CanvasGroup", {{"alpha", 0}}),
                    Component("RestartUI", {{"_restartPanelShow", {{"ref", "restartShow"}}},
                                            {"_fadeIN", {{"ref", "restartFade"}}},
                                            {"levelFailedText", {{"ref", "restartTitle"}}}})}),
        Object("winTitle", "Text", {{"text", "LEVEL <level/>"}}),
        Object("winReward", "Text"),
        Object("restartTitle", "Text", {{"text", "LEVEL <level/>"}})};
    // Both result screens begin inactive, so a test can tell from `activeSelf` which one the HUD
    // opened.
    for (nlohmann::json& object : objects) {
      if (object["id"] == "win" || object["id"] == "restart") object["active"] = false;
    }
    // The probes stand in for the feedbacks that the fields above refer to by id, so they have to
    // be in the list before the scene is authored.
    for (const char* probe :
         {"fadeOut", "startGame", "winShow", "winFade", "restartShow", "restartFade"})
      AddFeedbackProbe(objects, probe);
    Author(objects);
    hud = &Get<UIController>("hud");
    game.Frame();  // the HUD starts
  }

  static std::string TextOf(const char* name) { return Get<engine::Text>(name).text(); }
  // Keeps the order of the transform's children, so an index in the result is the index of the
  // cell or icon in its row.
  static std::vector<engine::GameObject*> Children(const char* container) {
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : Named(container).transform().children())
      children.push_back(&child->gameObject());
    return children;
  }
  // Gives one entry for each icon present, so the length tells how many have dropped in: {false}
  // is a single unlit icon, not five.
  static std::vector<bool> LitIcons() {
    std::vector<bool> lit;
    for (engine::GameObject* icon : Children("icons"))
      lit.push_back(icon->GetComponent<engine::Image>()->color() == kLit);
    return lit;
  }
  // The car is authored with a speed of 35, the value from which the braking tests measure.
  static float CarSpeed() { return Get<CarMovement>("car")._movementSpeed; }

  engine::testing::TestEngine game;
  UIController* hud = nullptr;
};

// `sprites` and `pulsing` hold one entry per cell, from the stage's first level to its boss.
struct BarCase {
  const char* name;
  int level;  // entered at, in a stage of four
  std::vector<std::string> sprites;
  std::vector<bool> pulsing;
};

class UIControllerBarTest : public UIControllerTest,
                            public ::testing::WithParamInterface<BarCase> {};

// The stage's last level is its boss: its cell is the boss's from the start, and it pulses,
// as the current cell does, once the boss is the level being played.
TEST_P(UIControllerBarTest, StartShowsTheBarOfTheStageWithOnlyTheCurrentCellPulsing) {
  Build({4, 4}, {0, GetParam().level});
  const std::vector<engine::GameObject*> cells = Children("cells");
  ASSERT_EQ(cells.size(), 4u);
  std::vector<std::string> sprites;
  for (engine::GameObject* cell : cells)
    sprites.push_back(cell->GetComponent<engine::Image>()->sprite());
  EXPECT_EQ(sprites, GetParam().sprites);
  // A pulse shows as a scale other than one, so some time has to pass before the current cell can
  // be told from the resting ones.
  game.RunFor(0.2);
  std::vector<bool> pulsing;
  for (engine::GameObject* cell : cells)
    pulsing.push_back(cell->transform().localScale() != engine::Vectors::one);
  EXPECT_EQ(pulsing, GetParam().pulsing);
  EXPECT_TRUE(Played("fadeOut"));
  EXPECT_FALSE(Played("startGame"));
  EXPECT_TRUE(Children("icons").empty()) << "no icons before the run starts";
}

// Entered at level 2, cells 0 and 1 are passed, cell 2 is current and pulses, and cell 3 shows the
// boss at rest. At level 3 the boss cell keeps its sprite, and only the pulse marks it as current.
INSTANTIATE_TEST_SUITE_P(Table, UIControllerBarTest,
                         ::testing::Values(BarCase{"BeforeTheBoss",
                                                   2,
                                                   {"ui/level_passed", "ui/level_passed",
                                                    "ui/level_current", "ui/level_boss"},
                                                   {false, false, true, false}},
                                           BarCase{"AtTheBoss",
                                                   3,
                                                   {"ui/level_passed", "ui/level_passed",
                                                    "ui/level_passed", "ui/level_boss"},
                                                   {false, false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// `stage` is the saved index, counted from zero, while the two labels are the texts shown, counted
// from one.
struct LabelCase {
  const char* name;
  int stageCount;
  int stage;
  const char* current;
  const char* next;
};

class UIControllerLabelTest : public UIControllerTest,
                              public ::testing::WithParamInterface<LabelCase> {};

TEST_P(UIControllerLabelTest, StageLabelsNameThisStageAndTheNext) {
  const LabelCase& c = GetParam();
  // Makes `stageCount` stages of two levels each; the labels depend on the number of stages, not
  // on their length.
  Build(std::vector<int>(c.stageCount, 2), {c.stage, 0});
  EXPECT_EQ(TextOf("levelCurrent"), c.current);
  EXPECT_EQ(TextOf("levelNext"), c.next);
}

// A saved stage of 9 among three is held to the last index, 2, and so shows as 3. The next label
// is one more than the shown stage, even at the last one, hence 4.
INSTANTIATE_TEST_SUITE_P(Table, UIControllerLabelTest,
                         ::testing::Values(LabelCase{"FirstStage", 3, 0, "STAGE 1", "2"},
                                           LabelCase{"LastStage", 3, 2, "STAGE 3", "4"},
                                           LabelCase{"PastTheLastIsTheLast", 3, 9, "STAGE 3", "4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One stored amount serves for both money and gems, so the two labels have to round alike.
struct AmountCase {
  const char* name;
  float stored;
  const char* shown;
};

class UIControllerAmountTest : public UIControllerTest,
                               public ::testing::WithParamInterface<AmountCase> {};

TEST_P(UIControllerAmountTest, MoneyAndGemsRoundHalvesToEven) {
  const AmountCase& c = GetParam();
  Build({2}, {}, c.stored, c.stored);
  EXPECT_EQ(TextOf("money"), c.shown);
  EXPECT_EQ(TextOf("gems"), c.shown);
}

// The two halves tell the rule apart from rounding up: 57.5 goes to 58, and 58.5 also goes to 58,
// where rounding halves up would give 59.
INSTANTIATE_TEST_SUITE_P(Table, UIControllerAmountTest,
                         ::testing::Values(AmountCase{"None", 0.0f, "0"},
                                           AmountCase{"HalfUpToEven", 57.5f, "58"},
                                           AmountCase{"HalfDownToEven", 58.5f, "58"},
                                           AmountCase{"BelowHalf", 116.4f, "116"},
                                           AmountCase{"AboveHalf", 116.6f, "117"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIControllerTest, EnemyIconsDropInATenthOfARealSecondApart) {
  Build({5}, {0, 3});  // five enemies to kill
  // With game time stopped, icons can appear only if their spacing is counted in real time.
  engine::Time::timeScale(0.0f);
  hud->StartLevelUI();
  EXPECT_TRUE(Played("startGame")) << "at once, before the icons";
  std::vector<std::size_t> counts;
  // The offset of 0.05 puts each sample midway between two drops: none at 0.05, one at 0.15 and so
  // on to five at 0.55. A frame more or less then does not change the counts.
  game.RunFor(0.05);
  for (int step = 0; step < 6; ++step) {
    counts.push_back(Children("icons").size());
    game.RunFor(0.1);
  }
  EXPECT_EQ(counts, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  // Another second, room for ten more drops, shows that the row ends at the number of enemies.
  game.RunFor(1.0);
  EXPECT_EQ(Children("icons").size(), 5u);
}

TEST_F(UIControllerTest, KillsLightTheClampedIconAndKillsBeforeAnIconAppearsLightNothing) {
  Build({5}, {0, 3});
  hud->StartLevelUI();
  game.RunFor(0.15);
  // After 0.15 seconds only icon 0 exists, so a kill for icon 2 finds nothing to light. It is not
  // kept for later either: at 0.55 all five icons are there and all are unlit.
  hud->EnableEnemyUIPart(2);
  EXPECT_EQ(LitIcons(), std::vector<bool>{false}) << "its icon is not there yet";
  game.RunFor(0.4);
  EXPECT_EQ(LitIcons(), (std::vector<bool>{false, false, false, false, false}));
  // Indices outside the row are held to its ends: with five icons, -1 lights the first and 40
  // lights the last.
  hud->EnableEnemyUIPart(-1);
  hud->EnableEnemyUIPart(40);
  EXPECT_EQ(LitIcons(), (std::vector<bool>{true, false, false, false, true}));
  hud->EnableEnemyUIPart(2);
  EXPECT_EQ(LitIcons(), (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(UIControllerTest, OnlyTheFirstResultOpensAndTheCarBrakesToAStopInThreeSeconds) {
  Build({5}, {0, 1}, 10.0f);
  // At half speed the two clocks differ, so the three seconds of braking take six real ones if
  // they are counted in game time.
  engine::Time::timeScale(0.5f);
  hud->EnableRestartUI();
  // The loss came first, so this call has to change nothing: the win title keeps its placeholder,
  // its screen stays inactive and the money stays at 10.
  hud->EnableWinUI();
  EXPECT_TRUE(hud->LEVEL_COMPLETE());
  EXPECT_TRUE(Named("restart").activeSelf());
  EXPECT_TRUE(Get<RestartUI>("restart").isWindowOpen);
  EXPECT_EQ(TextOf("restartTitle"), "LEVEL 2");
  EXPECT_EQ(TextOf("winTitle"), "LEVEL <level/>");
  EXPECT_TRUE(Played("restartShow"));
  EXPECT_FALSE(Named("win").activeSelf());
  EXPECT_FALSE(Get<WinUI>("win").isWindowOpen);
  EXPECT_FLOAT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 10.0f);

  game.RunFor(4.0);  // two seconds of game time
  EXPECT_GT(CarSpeed(), 0.0f);
  EXPECT_LT(CarSpeed(), 35.0f);
  // Six real seconds have now passed, which is three of game time, and the car has to stand still.
  game.RunFor(2.0);
  EXPECT_FLOAT_EQ(CarSpeed(), 0.0f);
}

TEST_F(UIControllerTest, AResultTakesAwayWhatOnlyMeansSomethingWhileTheLevelIsPlayed) {
  Build({5}, {0, 1});
  hud->StartLevelUI();
  game.RunFor(0.5);
  // Both objects are checked during the run first, so that finding them inactive later can be put
  // down to the result and not to the start of the level.
  EXPECT_TRUE(Named("aimMark").activeSelf());
  EXPECT_TRUE(Named("warning").activeSelf());
  hud->EnableWinUI();
  EXPECT_FALSE(Named("aimMark").activeSelf());
  EXPECT_FALSE(Named("warning").activeSelf());
}

TEST_F(UIControllerTest, AWinPaysOnceAndALaterLossIsIgnored) {
  Build({5}, {0, 1}, 10.0f);
  hud->EnableWinUI();
  hud->EnableRestartUI();
  hud->EnableWinUI();
  EXPECT_TRUE(Named("win").activeSelf());
  EXPECT_FALSE(Named("restart").activeSelf());
  // The reward for this level is 58, so 10 becomes 68. Had the second win call paid as well, the
  // sum would be 126.
  EXPECT_FLOAT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 68.0f);
  // The time scale is one here, so three real seconds cover the whole braking; a win stops the car
  // just as a loss does.
  game.RunFor(3.0);
  EXPECT_FLOAT_EQ(CarSpeed(), 0.0f);
}

TEST_F(UIControllerTest, HudFadesOnGameTime) {
  Build({2}, {});
  engine::Time::timeScale(0.5f);
  // At half speed a fade of 0.1 game seconds takes 0.2 real ones: after the first 0.1 the HUD is
  // still partly visible, and after the second it is gone. The fade back of 0.5 takes one real
  // second in the same way.
  hud->CHANGE_UI_VISIBILITY(false, 0.1f);
  game.RunFor(0.1);
  EXPECT_GT(Get<engine::CanvasGroup>("hud").alpha(), 0.0f) << "slow motion stretches it";
  game.RunFor(0.1);
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("hud").alpha(), 0.0f);
  hud->CHANGE_UI_VISIBILITY(true, 0.5f);
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("hud").alpha(), 1.0f);
}

TEST_F(UIControllerTest, ShieldHitEffectPlaysWhereTheBulletHit) {
  Build({2}, {});
  // The call has to do two things, move the effect to the given world position and start it; the
  // authored effect does not loop.
  hud->PositionateBulletMiscEffect({3.0f, 1.5f, -2.0f});
  const engine::ParticleSystem& effect = Get<engine::ParticleSystem>("shieldHit");
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.transform().position(), engine::Vector3(3.0f, 1.5f, -2.0f));
}

}  // namespace
}  // namespace game
