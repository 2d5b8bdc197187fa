/*
 * Checks how LevelManager moves between stages and levels, what it saves on the way and how it
 * recovers from unusual stored or authored state. Most tests build a manager in code with
 * MakeManager, after putting any saved indices into the store, because the manager reads them as
 * it initialises. A table drives the transitions and compares the result in memory, in the store
 * and in the number of commits to the file. The remaining tests cover time scale, stages already
 * passed, empty stages and the saved values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/feedback/TimeScaleManager.h"
#include "engine/store/StoreService.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"
#include "tests/support/WalCommits.h"

namespace game {
namespace {

// What happens to the player in a case. None only initialises the manager; the two deaths make the
// same call and differ in the manager's reset setting.
enum class Event { None, Win, Loss, DeathWithReset, DeathWithoutReset };

// Builds a level manager with `levelCounts[i]` levels in stage i (level j of stage i has
// enemysCount 100 * i + j, so a configuration names its place) and lets it initialise from
// whatever the store holds.
LevelManager& MakeManager(const std::vector<int>& levelCounts, bool resetAfterDeath = false) {
  // Created outside the world so that stages and settings can be filled in before the manager
  // initialises.
  auto object = engine::GameObject::CreateDetached("LevelManager");
  LevelManager& manager = object->AddComponent<LevelManager>();
  for (std::size_t s = 0; s < levelCounts.size(); ++s) {
    LevelManager::Stage stage;
    for (int l = 0; l < levelCounts[s]; ++l) {
      auto level = std::make_shared<LevelConfiguration>();
      // Level 3 of stage 2 gets 203, for example. The numbers stay unique as long as no stage has
      // more than 100 levels.
      level->enemysCount = static_cast<int>(100 * s) + l;
      stage.levelConfigs.push_back(level);
    }
    manager.stages.push_back(stage);
  }
  manager.needToReloadAllPregressAfterDeath = resetAfterDeath;
  std::vector<std::unique_ptr<engine::GameObject>> objects;
  objects.push_back(std::move(object));
  engine::World& world = engine::Engine::Current().world();
  // The manager initialises during this call: tests check its state right afterwards without
  // running a frame. The world takes ownership, and the returned reference stays valid because
  // only the owning pointer has moved.
  world.Adopt(world.activeScene(), std::move(objects));
  return manager;
}

// Gives nullopt for a key that was never written, so a test can tell that from a stored zero. A
// value stored as another type makes std::get throw.
std::optional<int> Saved(std::string_view key) {
  auto value = engine::CurrentSaveStore().Find(key);
  if (!value) return std::nullopt;
  return std::get<int>(*value);
}

// One row of the table: the stages, what the store holds beforehand, the event and the expected
// place. An empty savedStage or savedLevel means that the key is not written at all. Indices count
// from zero while levelId counts from one, so stage 1 and level 3 read "2_4".
struct TransitionCase {
  const char* name;
  std::vector<int> levelCounts;
  std::optional<int> savedStage;
  std::optional<int> savedLevel;
  Event event;
  int stage;  // expected afterwards, in memory and saved
  int level;
  const char* levelId;
};

void PrintTo(const TransitionCase& c, std::ostream* out) {
  *out << c.name;
}

class LevelTransitionTest : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(LevelTransitionTest, MovesAndSavesAsThePlayerExpects) {
  const TransitionCase& c = GetParam();
  engine::testing::TestEngine game;
  engine::SaveStore& store = engine::CurrentSaveStore();
  // The store must be filled before MakeManager, which initialises from it.
  if (c.savedStage) store.SaveInt(Saves::STAGE_SAVEKEY, *c.savedStage);
  if (c.savedLevel) store.SaveInt(Saves::LEVEL_SAVEKEY, *c.savedLevel);

  LevelManager& manager = MakeManager(c.levelCounts, c.event == Event::DeathWithReset);
  const auto commits = [&] {
    return engine::testing::CommitsInWriteAheadLog(engine::CurrentSaveStore().file());
  };
  // Counted after the setup and the manager's own initialisation, both of which may write, so that
  // the difference covers the transition alone.
  const int commitsBefore = commits();
  switch (c.event) {
    case Event::None:
      break;
    case Event::Win:
      manager.LoadNextStageLevel(true);
      break;
    case Event::Loss:
      manager.LoadNextStageLevel(false);
      break;
    case Event::DeathWithReset:
    case Event::DeathWithoutReset:
      manager.ReloadLevelStageAfterDeath();
      break;
  }

  EXPECT_EQ(manager.currentStageIndex, c.stage);
  EXPECT_EQ(manager.currentLevelIndex, c.level);
  ASSERT_NE(manager.currentStage, nullptr);
  // The current stage is a pointer into the manager's own vector, so adding stages after
  // initialisation could leave it dangling.
  EXPECT_EQ(manager.currentStage, &manager.stages[c.stage]);
  EXPECT_EQ(manager.currentStage->currentLevel, c.level);
  // The enemy count encodes the place, so this proves that the right configuration was picked and
  // not just the right indices.
  EXPECT_EQ(manager.GetLastLevelConfiguration().enemysCount, 100 * c.stage + c.level);
  EXPECT_EQ(manager.GetCurrentLevel(), c.levelId);
  // A stage and its level saved apart leave a file with the new stage and the old level to a
  // game killed between the two.
  // (A save of the value a key already holds changes no page and commits nothing.)
  EXPECT_LE(commits() - commitsBefore, 1) << "a transition reaches the file as one commit";
  // Expected even when nothing happened, since initialising saves the corrected stage: a stored 7
  // with three stages becomes 2.
  EXPECT_EQ(Saved(Saves::STAGE_SAVEKEY), c.stage);
  // A level out of range is corrected in memory only. With 9 stored and four levels the manager
  // uses 3, while the store keeps 9 until a transition.
  if (c.event == Event::None)
    EXPECT_EQ(Saved(Saves::LEVEL_SAVEKEY), c.savedLevel) << "only a transition writes the level";
  else
    EXPECT_EQ(Saved(Saves::LEVEL_SAVEKEY), c.level);
  // Stages before the current one count as finished, with their level one past the last: 5 for a
  // stage of five levels. After a wrap to stage 0 there are none to check.
  for (int s = 0; s < c.stage; ++s) {
    EXPECT_TRUE(manager.stages[s].isPassed) << "stage " << s;
    EXPECT_EQ(manager.stages[s].currentLevel, c.levelCounts[s]) << "stage " << s;
  }
}

// In the last row the stored 7 and 9 are first clamped to stage 2 and level 3, the last level of
// the last stage, so the win wraps to the very beginning.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelTransitionTest,
    ::testing::Values(
        TransitionCase{"FreshInstall", {5, 5, 5}, {}, {}, Event::None, 0, 0, "1_1"},
        TransitionCase{"WinMidStage", {5, 5, 5}, 0, 2, Event::Win, 0, 3, "1_4"},
        TransitionCase{"WinFirstLevelOfFreshInstall", {5, 5, 5}, {}, {}, Event::Win, 0, 1, "1_2"},
        TransitionCase{"WinLastLevelOfAStage", {5, 4, 5}, 0, 4, Event::Win, 1, 0, "2_1"},
        TransitionCase{"WinLastLevelOfLastStageWraps", {5, 5, 5}, 2, 4, Event::Win, 0, 0, "1_1"},
        TransitionCase{"WinOnlyLevelOfOnlyStageWraps", {1}, {}, {}, Event::Win, 0, 0, "1_1"},
        TransitionCase{"LossRepeats", {5, 5, 5}, 1, 3, Event::Loss, 1, 3, "2_4"},
        TransitionCase{
            "DeathWithResetGoesToFirstLevel", {5, 5, 5}, 1, 3, Event::DeathWithReset, 1, 0, "2_1"},
        TransitionCase{
            "DeathWithoutResetRepeats", {5, 5, 5}, 1, 3, Event::DeathWithoutReset, 1, 3, "2_4"},
        TransitionCase{"StageAndLevelPastTheEndClamp", {5, 5, 4}, 7, 9, Event::None, 2, 3, "3_4"},
        TransitionCase{"NegativeIndicesClamp", {5, 5, 5}, -2, -1, Event::None, 0, 0, "1_1"},
        TransitionCase{"ClampedLastLevelThenWinWraps", {5, 5, 4}, 7, 9, Event::Win, 0, 0, "1_1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelManagerTest, TransitionRestoresNormalSpeedForTheNextAttempt) {
  engine::testing::TestEngine game;
  LevelManager& manager = MakeManager({3});
  // Stands for slow motion still in force when the level ends.
  engine::Time::timeScale(0.2f);
  manager.LoadNextStageLevel(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(game.engine().Service<engine::TimeScaleManager>().effectActive());
  game.RunFor(0.15);
  EXPECT_FALSE(game.engine().Service<engine::TimeScaleManager>().effectActive());
  // Checked again after the effect has ended, because the end of the effect must not bring back
  // the 0.2 that was set before it.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The manager is built by hand here because isPassed has to be set before the world adopts it, and
// MakeManager adopts before it returns. With every stage passed, initialising clears all the marks
// and starts from the first stage.
TEST(LevelManagerTest, AuthoredPassedStagesAreSkippedAndAllPassedStartsOver) {
  engine::testing::TestEngine game;
  auto object = engine::GameObject::CreateDetached("LevelManager");
  LevelManager& manager = object->AddComponent<LevelManager>();
  for (int s = 0; s < 2; ++s) {
    LevelManager::Stage stage;
    stage.levelConfigs.push_back(std::make_shared<LevelConfiguration>());
    stage.isPassed = true;
    manager.stages.push_back(stage);
  }
  std::vector<std::unique_ptr<engine::GameObject>> objects;
  objects.push_back(std::move(object));
  game.engine().world().Adopt(game.engine().world().activeScene(), std::move(objects));

  EXPECT_EQ(manager.currentStage, &manager.stages[0]);
  EXPECT_FALSE(manager.stages[0].isPassed);
  EXPECT_FALSE(manager.stages[1].isPassed);
}

TEST(LevelManagerTest, StagesWithoutLevelsAreReportedAndKeepToDefaults) {
  engine::testing::TestEngine game;
  // Must exist before the manager is made, since the error is logged during its initialisation.
  engine::testing::LogCapture log;
  // One empty stage is enough to refuse the whole list: the first stage has two levels, yet no
  // current stage is set.
  LevelManager& manager = MakeManager({2, 0});
  EXPECT_EQ(log.errors(), std::vector<std::string>{
                              "LEVEL MANAGER ERROR -> InitializeLevelManager: every stage needs "
                              "at least one level"});
  EXPECT_EQ(manager.currentStage, nullptr);
  EXPECT_EQ(manager.GetLastLevelConfiguration().enemysCount, LevelConfiguration{}.enemysCount);
  EXPECT_EQ(manager.GetCurrentLevel(), "1_1");
}

TEST(SavesTest, MoneyAddsUpAcrossRewardsWithoutRounding) {
  engine::testing::TestEngine game;
  // SaveMoney adds to the stored sum and does not replace it: 3 x 58 = 174. A float holds both 174
  // and 174.25 exactly.
  for (int i = 0; i < 3; ++i) Singleton<Saves>::Instance().SaveMoney(58.0f);
  EXPECT_FLOAT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 174.0f);
  Singleton<Saves>::Instance().SaveMoney(0.25f);
  EXPECT_FLOAT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 174.25f);
}

// Saved files from every earlier run hold their values under these texts: a changed key loses
// the player's progress, money or switches.
TEST(SavesTest, KeysAreTheTextsSavedFilesHold) {
  // The texts are repeated here as literals so that a change to a constant cannot change the
  // expectation along with it.
  const std::vector<std::pair<std::string_view, std::string_view>> keys = {
      {Saves::MONEY_SAVEKEY, "77hY4wdNubOvtQ6oY2UciBzPJb8HUbdw"},
      {Saves::GEMS_SAVEKEY, "bXm35aNNVhS2YWJBK5i4PnjEgP1NRUoV"},
      {Saves::LEVEL_SAVEKEY, "BgyzHVVtOLPQT7aXnLzKi8lr6qMWkIb3"},
      {Saves::STAGE_SAVEKEY, "Zxz8J9eQg5EIBcaeG3yvpp2qYQRZJZ0m"},
      {Saves::SESSION_COUNT_SAVEKEY, "jgjhgSDhg123hghdsfdfjhg3HSDHgd1d"},
      {Saves::VIBRATION_CONTROLL_SAVEKEY, "2sAZEQiJrmyaqDMAPtxZGUHL2kIiLzKN"},
      {Saves::SOUND_CONTROLL_SAVEKEY, "yz5lbBG6TYfYUtqMSYLPzftnQjJHz5ps"}};
  for (const auto& [constant, text] : keys) EXPECT_EQ(constant, text);
}

}  // namespace
}  // namespace game
