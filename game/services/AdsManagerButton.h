#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ui/WinUI.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The scene's side of an ad placement: what a button of this scene asks of the session's
// AdsManager, and what the player gets for a rewarded ad watched to its end. The manager
// outlives the scene, so buttons bind to this and never to the manager itself.
class AdsManagerButton : public engine::Behaviour {
 public:
  std::string placement;
  float freeMoney = 100.0f;        // paid by "free_money_reward"
  engine::Ref<WinUI> winScreen;    // "double_reward" pays its reward once more
  bool showBannerOnStart = false;  // the main menu shows the banner while it waits

  void Start() override;

  void ShowInterstitialAd();
  void ShowRewardedAd();
  void HideBanner();

  static void Reflect(engine::TypeBuilder<AdsManagerButton>& type);

 private:
  void GiveReward();

  bool rewardTaken_ = false;  // one doubling per win screen, one skip per failure screen
};

}  // namespace game
