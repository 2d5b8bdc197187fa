#pragma once

#include "engine/core/Ref.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

// The win screen: names the level just won, counts the reward up, pays it into the saved money
// the moment it opens, and its continue button leads on to the next level.
class WinUI : public UIPanel {
 public:
  float rewardForMission = 58.0f;
  bool isWindowOpen = false;
  float currentReward = 0.0f;  // what the counter shows

  // Opens the screen once per attempt; later calls change neither the texts nor the money.
  void EnableWinUI();
  // The continue button; only its first tap counts, and the screen takes no tap after it.
  void ContinueLevel();
  // Money paid on top of the level's reward while the screen is open (its doubling): the
  // counter counts on up to the new total.
  void AddToReward(float amount);
  // Kept for the double-reward button, which has nothing behind it.
  void DoubleReward() {}

  static void Reflect(engine::TypeBuilder<WinUI>& type);

 private:
  engine::Ref<engine::FeedbackPlayer> _winPanelShow;
  engine::Ref<engine::FeedbackPlayer> _fadeIN;
  engine::Ref<engine::Text> _levelCompleteText;
  engine::Ref<engine::Text> _rewardText;
  bool _hasLeft = false;      // the button has been pressed; the scene is about to reload
  float _rewardTotal = 0.0f;  // what the counter counts up to
  engine::Tween _rewardCount;

  void CountRewardUpTo(float total);
};

}  // namespace game
