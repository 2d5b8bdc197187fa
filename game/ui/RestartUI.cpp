/*
 * Fills in and opens the failure screen, then hands the restart tap to LeaveLevel, which ends the
 * attempt.
 */
#include "game/ui/RestartUI.h"

#include "engine/core/TypeBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/ui/LeaveLevel.h"
#include "game/ui/TextParser.h"

namespace game {

void RestartUI::EnableRespawnUI() {
  if (isWindowOpen) return;
  // The index counts from 0, so index 4 shows as level 5. The result is written back over the
  // label's placeholder, so the label can be filled only once.
  const int levelNumber = Singleton<LevelManager>::Instance().currentLevelIndex + 1;
  levelFailedText->text(TextParser::ParseText("level", levelFailedText->text(), levelNumber));
  SwitchPanel(true);
  _restartPanelShow->PlayFeedbacks();
  isWindowOpen = true;
}

void RestartUI::RestartLevel() {
  // `false` asks for the same level again, 1.5 seconds after the tap.
  LeaveLevel(*this, _hasLeft, _fadeIN, "level_failed", 1.5f, false);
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
