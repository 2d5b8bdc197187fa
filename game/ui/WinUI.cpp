/*
 * Opens the win screen once, fills its texts, pays the reward and runs the counter. Both the
 * opening and any later addition go through CountRewardUpTo, which replaces the running count with
 * one to the new total. The money is saved separately from the counter, so cutting an animation
 * short costs the player nothing.
 */
#include "game/ui/WinUI.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/ui/LeaveLevel.h"
#include "game/ui/TextParser.h"
#include "game/ui/UIController.h"

namespace game {

void WinUI::EnableWinUI() {
  if (isWindowOpen) return;
  // The index counts from zero: index 4 is shown as level 5.
  const int levelNumber = Singleton<LevelManager>::Instance().currentLevelIndex + 1;
  _levelCompleteText->text(TextParser::ParseText("level", _levelCompleteText->text(), levelNumber));
  _rewardText->text(TextParser::ParseText("reward", _rewardText->text(), 0));
  SwitchPanel(true);
  _winPanelShow->PlayFeedbacks();

  CountRewardUpTo(rewardForMission);
  // Paid now, not on continue: a player who quits here keeps the money.
  Singleton<Saves>::Instance().SaveMoney(rewardForMission);
  if (UIController* hud = engine::FindObjectOfType<UIController>()) hud->ShowMoney();
  isWindowOpen = true;
}

void WinUI::ContinueLevel() {
  LeaveLevel(*this, _hasLeft, _fadeIN, "level_completed", 0.5f, true);
}

void WinUI::AddToReward(float amount) {
  // Adds to the total aimed at, not to the number on show: 58 more while the counter reads 30 of
  // 58 makes 116, not 88. Only the counter moves; no money is saved here.
  CountRewardUpTo(_rewardTotal + amount);
}

void WinUI::CountRewardUpTo(float total) {
  _rewardTotal = total;
  // A count still running (held behind an ad) gives way to the one that goes further.
  _rewardCount.Kill();
  // Reads its start from currentReward, which Kill leaves alone, so a replaced count goes on from
  // the number on show.
  _rewardCount = engine::Tweens::To<float>(
                     *this, [this] { return currentReward; },
                     [this](float value) { currentReward = value; }, total, 1.0f)
                     .OnUpdate([this] {
                       _rewardText->text("+" + std::to_string(engine::RoundToInt(currentReward)));
                     });
}

void WinUI::Reflect(engine::TypeBuilder<WinUI>& type) {
  type.Base<UIPanel>()
      .Field("_winPanelShow", &WinUI::_winPanelShow)
      .Field("_fadeIN", &WinUI::_fadeIN)
      .Field("_levelCompleteText", &WinUI::_levelCompleteText)
      .Field("_rewardText", &WinUI::_rewardText)
      .Field("rewardForMission", &WinUI::rewardForMission)
      .Method("EnableWinUI", &WinUI::EnableWinUI)
      .Method("ContinueLevel", &WinUI::ContinueLevel)
      .Method("DoubleReward", &WinUI::DoubleReward);
}

namespace {
const engine::ComponentRegistration<WinUI> registration{"WinUI"};
}

}  // namespace game
