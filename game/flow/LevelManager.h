#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/flow/LevelConfiguration.h"
#include "game/flow/Singleton.h"

namespace game {

// Decides which level of which stage is played: restores the place from the saved state when
// the main scene loads, advances after a win, repeats after a loss, wraps after the last stage,
// and reloads the scene for the next attempt. The saved stage and level always match the
// indices held here.
class LevelManager : public Singleton<LevelManager> {
 public:
  struct Stage {
    std::vector<std::shared_ptr<LevelConfiguration>> levelConfigs;
    int currentLevel = 0;  // equals levelConfigs.size() once every level is done
    bool isPassed = false;

    static void Reflect(engine::TypeBuilder<Stage>& type);
    static void CheckRules(const Stage& stage, engine::ReadContext& context);
  };

  std::vector<Stage> stages;
  Stage* currentStage = nullptr;  // points into `stages`, which never changes size after load
  int currentStageIndex = 0;
  int currentLevelIndex = 0;
  bool needToReloadAllPregressAfterDeath = false;

  void Awake() override;

  void InitializeLevelManager();
  void CompleteStageLevelsProgression();
  Stage* GetFirstUnpassedStage();
  const LevelConfiguration& GetLastLevelConfiguration() const;
  void ResetAllLevels();
  void LoadNextStageLevel(bool increment);
  void ReloadScene();
  std::string GetCurrentLevel() const;
  void ReloadLevelStageAfterDeath();

  static void Reflect(engine::TypeBuilder<LevelManager>& type);
  static void CheckRules(const LevelManager& manager, engine::ReadContext& context);

 private:
  // Stage lists without a stage, or with an empty stage, cannot be played; the manager then
  // reports it once and keeps to defaults instead of indexing out of range.
  bool HasPlayableStages() const;
};

}  // namespace game
