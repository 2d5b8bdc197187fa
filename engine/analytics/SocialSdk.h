#pragma once

#include <functional>
#include <string>

#include "engine/core/EngineService.h"

namespace engine {

// The social SDK as the game sees it: initialisation that completes on a later frame, app
// activation, and a callback for when the SDK's own screens hide or uncover the game. The app
// identity comes from the setting "social_app_id" (the game's own when the setting is absent);
// an empty identity makes initialisation complete without success. One per engine, reached
// through Instance(); everything happens on the game thread.
class SocialSdk final : public EngineService {
 public:
  SocialSdk();

  static SocialSdk& Instance();

  bool IsInitialized() const { return initialized_; }
  // `onInitComplete` runs at the start of a later frame, once the outcome is known.
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
  void ActivateApp();
  int activations() const { return activations_; }

  // The platform (and tests): the SDK's screens now cover the game (false) or no longer do
  // (true). Passed on to the hide-game callback.
  void ReportGameShown(bool isGameShown);

  void OnPhase(FramePhase phase) override;

 private:
  std::string appId_;
  bool initialized_ = false;
  bool completionPending_ = false;
  int initFrame_ = 0;
  std::function<void()> onInitComplete_;
  std::function<void(bool)> onHideGame_;
  int activations_ = 0;
};

}  // namespace engine
