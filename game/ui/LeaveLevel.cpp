/*
 * Makes a result screen's exit in one call: the guard, the fade-out and the event come at once,
 * and only the level change waits.
 */
#include "game/ui/LeaveLevel.h"

#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/services/AmplitudeTracker.h"

namespace game {

void LeaveLevel(UIPanel& screen, bool& hasLeft, const engine::Ref<engine::FeedbackPlayer>& fadeOut,
                const std::string& eventName, float delay, bool won) {
  if (hasLeft) return;
  hasLeft = true;
  screen.StopTakingTaps();
  fadeOut->PlayFeedbacks();
  Singleton<AmplitudeTracker>::Instance().LogCustomEvent(
      eventName, {{"level_id", Singleton<LevelManager>::Instance().GetCurrentLevel()}});
  // `won` is captured by value, as the call runs after this function has returned.
  engine::Tweens::DelayedCall(screen, delay, [won] {
    Singleton<LevelManager>::Instance().LoadNextStageLevel(won);
  }).SetUpdate(true);
}

}  // namespace game
