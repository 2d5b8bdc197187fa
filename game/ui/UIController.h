#pragma once

#include <vector>
#include "engine/content/TemplateOf.h"

#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelConfiguration.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Singleton.h"
#include "game/ui/RestartUI.h"
#include "game/ui/UIenemyPart.h"
#include "game/ui/WinUI.h"
#include "game/world/CarMovement.h"

namespace game {

class UILevelPart;

// The in-level HUD: money, gems, the stage's level-progress bar and its stage labels, one icon
// per enemy to kill, and the gate to the result screens, which lets only the first result of an
// attempt through, brakes the player's car under it and takes away what only means something
// while the level is being played (the aim and hit marks, the low-supply warning).
class UIController : public Singleton<UIController> {
 public:
  engine::Ref<engine::Text> moneyCount;
  engine::Ref<engine::Text> gemsCount;
  engine::Ref<engine::Text> levelCurrent;
  engine::Ref<engine::Text> levelMext;
  engine::Ref<engine::CanvasGroup> UI;  // the whole HUD

  // A result screen has been opened in this attempt.
  bool LEVEL_COMPLETE() const { return playerCompletedLevel; }

  void Awake() override;
  void Start() override;

  // The counter shows the saved money again, as a reward paid meanwhile (an ad's) has changed it.
  void ShowMoney();
  void ResetUIController() {}
  void StartLevelUI();
  void EnableRestartUI();
  void EnableWinUI();
  // Lights the icon of the kill with this index, clamped to the level's icons; an icon that
  // has not appeared yet stays dark.
  void EnableEnemyUIPart(int _index);
  void PositionateBulletMiscEffect(const engine::Vector3& _position);
  // The fade runs on game time: in slow motion it takes longer.
  void CHANGE_UI_VISIBILITY(bool state, float duration);

  static void Reflect(engine::TypeBuilder<UIController>& type);

 private:
  void CreateLevelStateUI();
  // Opens `screen` unless a result screen is open already.
  template <typename Screen>
  void OpenResultScreen(const engine::Ref<Screen>& screen, void (Screen::*enable)());
  void AddEnemyIcon();

  engine::Ref<engine::FeedbackPlayer> _fadeOUT;
  engine::Ref<engine::FeedbackPlayer> _startGameFeedback;
  engine::Ref<RestartUI> _restartUI;
  engine::Ref<WinUI> _winUI;
  engine::Ref<CarMovement> _playerCar;
  engine::TemplateOf<UILevelPart> _levelPartTemplate;
  engine::Ref<engine::Transform> _levelPartParent;
  engine::TemplateOf<UIenemyPart> _enemyPart;
  engine::Ref<engine::Transform> _enemyPartParent;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  // Switched off when a result screen opens, so none of them shows through it.
  std::vector<engine::Ref<engine::GameObject>> _hiddenWhenLevelEnds;
  engine::Ref<LevelManager> _levelManger;
  LevelConfiguration _levelConfig;
  std::vector<engine::Ref<UIenemyPart>> _enemyParts;
  bool playerCompletedLevel = false;
  // What the road, the enemies and the stick announce that this shows.
  std::vector<engine::SignalConnection> _runEvents;
};

}  // namespace game
