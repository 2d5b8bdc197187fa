#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/services/AdsManager.h"
#include "game/ui/WinUI.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The scene's side of an ad placement: what a button of this scene asks of the session's
// AdsManager, and what the player gets for a rewarded ad watched to its end. The manager
// outlives the scene, so buttons bind to this and never to the manager itself; the manager
// pays the reward, so it comes even when this scene has gone by then. A rewarded placement's
// button is offered (drawn and taking taps) only while its ad can be shown and its reward has
// not been taken.
class AdsManagerButton : public engine::Behaviour {
 public:
  std::string placement;
  float freeMoney = 100.0f;        // paid by "free_money_reward"
  engine::Ref<WinUI> winScreen;    // "double_reward" pays its reward once more
  bool showBannerOnStart = false;  // the main menu shows the banner while it waits

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowInterstitialAd();
  void ShowRewardedAd();
  void HideBanner();

  static void Reflect(engine::TypeBuilder<AdsManagerButton>& type);

 private:
  // What the placement pays; nullopt, with an error line, when it pays nothing.
  std::optional<AdReward> RewardOf() const;
  bool Rewarded() const;
  void ShowPaid(const AdReward& reward);
  void Offer(bool offered);

  engine::Ref<engine::CanvasGroup> offer_;  // a rewarded button's own group
  bool rewardTaken_ = false;  // one doubling per win screen, one skip per failure screen
};

}  // namespace game
