#pragma once

#include "engine/core/Ref.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanel.h"

namespace game {

// The failure screen: names the level just lost, and its restart button plays it again.
class RestartUI : public UIPanel {
 public:
  engine::Ref<engine::Text> levelFailedText;  // holds the <level/> placeholder
  bool isWindowOpen = false;

  // Opens the screen once per attempt.
  void EnableRespawnUI();
  // The restart button; only its first tap counts, and the screen takes no tap after it.
  void RestartLevel();
  // Kept for the skip-level button, which has nothing behind it.
  void SkipLevel() {}

  static void Reflect(engine::TypeBuilder<RestartUI>& type);

 private:
  engine::Ref<engine::FeedbackPlayer> _restartPanelShow;
  engine::Ref<engine::FeedbackPlayer> _fadeIN;
  bool _hasLeft = false;  // the button has been pressed; the scene is about to reload
};

}  // namespace game
