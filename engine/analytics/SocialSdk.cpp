/*
 * Initialisation here takes two steps. Init only stores the callbacks and the frame it was called
 * on, and OnPhase finishes the work on a later frame. The outcome is set before the completion
 * callback runs, so that callback can already read IsInitialized or call ActivateApp.
 */
#include "engine/analytics/SocialSdk.h"

#include <utility>

#include "engine/analytics/AnalyticsChannel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kOwnAppId = "korvandel";

}  // namespace

SocialSdk::SocialSdk()
    : EngineService({FramePhase::Input}, ServiceOrder::SocialSdk),
      appId_(FindSetting(setting::socialAppId).value_or(kOwnAppId)) {}

SocialSdk& SocialSdk::Instance() {
  return Engine::Current().Service<SocialSdk>();
}

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  onInitComplete_ = std::move(onInitComplete);
  onHideGame_ = std::move(onHideGame);
  completionPending_ = true;
  initFrame_ = Engine::Current().time().frameCount;
}

void SocialSdk::ActivateApp() {
  if (!initialized_) {
    Log::Error("SOCIAL SDK ERROR -> ActivateApp() -> the SDK is not initialised");
    return;
  }
  ++activations_;
}

void SocialSdk::ReportGameShown(bool isGameShown) {
  if (onHideGame_) onHideGame_(isGameShown);
}

void SocialSdk::OnPhase(FramePhase /*phase*/) {
  // After an Init on frame 10, a phase that still runs on frame 10 returns here, and frame 11 is
  // the first that can complete.
  if (!completionPending_ || Engine::Current().time().frameCount <= initFrame_) return;
  completionPending_ = false;
  initialized_ = !appId_.empty();
  // Moved out first: the callback may start another initialisation.
  if (auto completion = std::exchange(onInitComplete_, nullptr)) completion();
}

}  // namespace engine
