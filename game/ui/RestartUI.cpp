#include "game/ui/RestartUI.h"

#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/services/AmplitudeTracker.h"
#include "game/ui/TextParser.h"

namespace game {

void RestartUI::EnableRespawnUI() {
  if (isWindowOpen) return;
  const int levelNumber = Singleton<LevelManager>::Instance().currentLevelIndex + 1;
  levelFailedText->text(TextParser::ParseText("level", levelFailedText->text(), levelNumber));
  SwitchPanel(true);
  _restartPanelShow->PlayFeedbacks();
  isWindowOpen = true;
}

void RestartUI::RestartLevel() {
  _fadeIN->PlayFeedbacks();
  Singleton<AmplitudeTracker>::Instance().LogCustomEvent(
      "level_failed", {{"level_id", Singleton<LevelManager>::Instance().GetCurrentLevel()}});
  // Real time, like the win screen's: a loss often comes in slow motion.
  engine::Tweens::DelayedCall(*this, 1.5f, [] {
    Singleton<LevelManager>::Instance().LoadNextStageLevel(false);
  }).SetUpdate(true);
}

void RestartUI::Reflect(engine::TypeBuilder<RestartUI>& type) {
  type.Base<UIPanel>()
      .Field("_restartPanelShow", &RestartUI::_restartPanelShow)
      .Field("_fadeIN", &RestartUI::_fadeIN)
      .Field("levelFailedText", &RestartUI::levelFailedText)
      .Method("EnableRespawnUI", &RestartUI::EnableRespawnUI)
      .Method("RestartLevel", &RestartUI::RestartLevel)
      .Method("SkipLevel", &RestartUI::SkipLevel);
}

namespace {
const engine::ComponentRegistration<RestartUI> registration{"RestartUI"};
}

}  // namespace game
