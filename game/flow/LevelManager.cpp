/*
 * Turns the two saved indices into a current stage and level and moves them on between attempts.
 * Awake restores them; if the stage lists cannot be played, currentStage stays null, and the later
 * methods test for that. LoadNextStageLevel changes the indices and the store together and then
 * reloads the scene, and ReloadLevelStageAfterDeath goes through it without the increment. A
 * stage's own currentLevel picks the configuration, while currentLevelIndex is the copy that gets
 * saved.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/feedback/TimeScaleEvent.h"
#include "engine/math/Mathf.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"

namespace game {
namespace {

int LevelCount(const LevelManager::Stage& stage) {
  return static_cast<int>(stage.levelConfigs.size());
}

}  // namespace

void LevelManager::Awake() {
  InitializeLevelManager();
}

bool LevelManager::HasPlayableStages() const {
  // The test for an empty list is needed because all_of is true when there is nothing to look at.
  return !stages.empty() && std::all_of(stages.begin(), stages.end(), [](const Stage& stage) {
    return !stage.levelConfigs.empty() &&
           std::all_of(stage.levelConfigs.begin(), stage.levelConfigs.end(),
                       [](const auto& level) { return level != nullptr; });
  });
}

void LevelManager::InitializeLevelManager() {
  if (!HasPlayableStages()) {
    engine::Log::Error(
        "LEVEL MANAGER ERROR -> InitializeLevelManager: every stage needs at least one level");
    return;
  }
  engine::SaveStore& store = engine::CurrentSaveStore();
  const int stageCount = static_cast<int>(stages.size());
  // A stored index beyond the authored list falls back to the last stage: with 3 stages, 5 becomes
  // 2. Without a stored value the game starts at stage 0.
  currentStageIndex = engine::Clamp(store.LoadInt(Saves::STAGE_SAVEKEY, 0), 0, stageCount - 1);
  // Only the two indices are read from the store, so the stages before the saved one are marked as
  // passed again here; otherwise GetFirstUnpassedStage could go back to stage 0.
  if (currentStageIndex >= 1) CompleteStageLevelsProgression();

  Stage& savedStage = stages[currentStageIndex];
  // Has to follow the stage lookup, since the upper limit is the length of that stage's own list:
  // a stage with 4 levels accepts 0 to 3.
  currentLevelIndex =
      engine::Clamp(store.LoadInt(Saves::LEVEL_SAVEKEY, 0), 0, LevelCount(savedStage) - 1);
  savedStage.currentLevel = currentLevelIndex;

  currentStage = GetFirstUnpassedStage();
  if (!currentStage) {
    ResetAllLevels();
    currentStage = &stages.front();
  }
}

// Leaves the saved stage itself unmarked: with currentStageIndex 2, stages 0 and 1 are marked.
void LevelManager::CompleteStageLevelsProgression() {
  for (int i = 0; i < currentStageIndex && i < static_cast<int>(stages.size()); ++i) {
    stages[i].currentLevel = LevelCount(stages[i]);
    stages[i].isPassed = true;
  }
}

// Searches from the front and also saves the index it finds. When every stage is passed it returns
// null and writes nothing, so the caller has to choose a stage.
LevelManager::Stage* LevelManager::GetFirstUnpassedStage() {
  for (std::size_t i = 0; i < stages.size(); ++i) {
    if (!stages[i].isPassed) {
      engine::CurrentSaveStore().SaveInt(Saves::STAGE_SAVEKEY, static_cast<int>(i));
      return &stages[i];
    }
  }
  return nullptr;
}

// Falls back to a shared record of default values when no stage is selected or the stage has no
// level left, so the caller gets a valid reference either way.
const LevelConfiguration& LevelManager::GetLastLevelConfiguration() const {
  static const LevelConfiguration defaults;
  if (!currentStage || currentStage->currentLevel < 0 ||
      currentStage->currentLevel >= LevelCount(*currentStage))
    return defaults;
  // The entry can be dereferenced because InitializeLevelManager selects a stage only after
  // HasPlayableStages has ruled out null levels.
  return *currentStage->levelConfigs[currentStage->currentLevel];
}

void LevelManager::ResetAllLevels() {
  for (Stage& stage : stages) {
    stage.currentLevel = 0;
    stage.isPassed = false;
  }
}

// With `increment` false the level stays as it is, is saved again and gets another attempt.
void LevelManager::LoadNextStageLevel(bool increment) {
  if (currentStage) {
    // A new stage and its first level are one step: saved apart, a game killed between them
    // would start the next stage at the old stage's level.
    engine::SaveStore& store = engine::CurrentSaveStore();
    store.SaveTogether([&] {
      if (increment) currentLevelIndex = ++currentStage->currentLevel;
      // With 3 levels, a win at index 2 raises currentLevel to 3, which is past the last index and
      // closes the stage.
      if (currentStage->currentLevel > LevelCount(*currentStage) - 1) {
        // Set before the search, or GetFirstUnpassedStage would return the stage just finished.
        currentStage->isPassed = true;
        currentStage = GetFirstUnpassedStage();
        currentLevelIndex = 0;
        ++currentStageIndex;
        // After the last stage the search has found and saved nothing, so the wrap to stage 0
        // clears the passed flags and writes the stage key itself.
        if (!currentStage) {
          ResetAllLevels();
          currentStage = &stages.front();
          currentStageIndex = 0;
          store.SaveInt(Saves::STAGE_SAVEKEY, 0);
        }
      }
      store.SaveInt(Saves::LEVEL_SAVEKEY, currentLevelIndex);
    });
  }
  // Whatever slow motion is still running gives way to normal speed for the next attempt.
  engine::TimeScaleEvent::Trigger(engine::TimeScaleMethods::For, 1.0f, 0.1f, false, 0.1f, false);
  // Comes after the saves, because the reload brings in a new manager that starts from the stored
  // indices.
  ReloadScene();
}

void LevelManager::ReloadScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

// Both numbers count from 1: stage index 1 with level index 2 gives "2_3". Without a current stage
// the level part is 1.
std::string LevelManager::GetCurrentLevel() const {
  const int level = currentStage ? currentStage->currentLevel : 0;
  return std::to_string(currentStageIndex + 1) + "_" + std::to_string(level + 1);
}

// When the flag is set, a loss sends the player back to the first level of the stage. That reset
// has to come before LoadNextStageLevel, which stores currentLevelIndex.
void LevelManager::ReloadLevelStageAfterDeath() {
  if (needToReloadAllPregressAfterDeath && currentStage) {
    currentStage->currentLevel = 0;
    currentStage->isPassed = false;
    currentLevelIndex = 0;
  }
  LoadNextStageLevel(false);
}

void LevelManager::Stage::CheckRules(const Stage& stage, engine::ReadContext& context) {
  engine::ReadScope scope(context, "levelConfigs");
  if (stage.levelConfigs.empty()) context.Fail("at least one level");
  for (std::size_t i = 0; i < stage.levelConfigs.size(); ++i) {
    if (stage.levelConfigs[i]) continue;
    // Nested inside the list's scope, so a null level is reported by its position in levelConfigs.
    engine::ReadScope entry(context, i);
    context.Fail("a level, not null");
  }
}

void LevelManager::Stage::Reflect(engine::TypeBuilder<Stage>& type) {
  type.Field("levelConfigs", &Stage::levelConfigs)
      .Field("currentLevel", &Stage::currentLevel)
      .Field("isPassed", &Stage::isPassed)
      .Check(&Stage::CheckRules);
}

void LevelManager::CheckRules(const LevelManager& manager, engine::ReadContext& context) {
  if (!manager.stages.empty()) return;
  engine::ReadScope scope(context, "stages");
  context.Fail("at least one stage");
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& type) {
  type.Check(&LevelManager::CheckRules)
      .Field("stages", &LevelManager::stages)
      .Field("needToReloadAllPregressAfterDeath", &LevelManager::needToReloadAllPregressAfterDeath)
      .Method("ReloadScene", &LevelManager::ReloadScene)
      .Method("LoadNextStageLevel", &LevelManager::LoadNextStageLevel)
      .Method("ReloadLevelStageAfterDeath", &LevelManager::ReloadLevelStageAfterDeath)
      .Method("ResetAllLevels", &LevelManager::ResetAllLevels);
}

namespace {
const engine::RecordRegistration<LevelManager::Stage> stageRegistration{"LevelManager.Stage"};
const engine::ComponentRegistration<LevelManager> registration{"LevelManager"};
}  // namespace

}  // namespace game
