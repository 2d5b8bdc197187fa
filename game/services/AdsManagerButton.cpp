/*
 * Carries a scene button's requests to the session's ad manager and settles a rewarded ad back in
 * the scene. ShowRewardedAd hands over a callback that leads to GiveReward, where the placement
 * string picks the payout. The doubling and skip branches also set rewardTaken_, which makes later
 * calls of ShowRewardedAd return at once.
 */
#include "game/services/AdsManagerButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/services/AdsManager.h"

namespace game {

void AdsManagerButton::Start() {
  if (showBannerOnStart) Singleton<AdsManager>::Instance().SwitchBanner(true);
}

void AdsManagerButton::ShowInterstitialAd() {
  Singleton<AdsManager>::Instance().ShowInterstitial(placement);
}

void AdsManagerButton::HideBanner() {
  Singleton<AdsManager>::Instance().SwitchBanner(false);
}

void AdsManagerButton::ShowRewardedAd() {
  if (rewardTaken_) return;
  engine::Ref<AdsManagerButton> self(this);
  // The scene may reload while the ad shows; then there is nobody left to pay.
  Singleton<AdsManager>::Instance().ShowRewarded(placement, [self] {
    if (AdsManagerButton* button = self.Get()) button->GiveReward();
  });
}

void AdsManagerButton::GiveReward() {
  // Leaves rewardTaken_ unset, so this placement can be asked for again after it has paid.
  if (placement == AdsManager::kFreeMoneyReward) {
    Singleton<Saves>::Instance().SaveMoney(freeMoney);
  } else if (placement == AdsManager::kDoubleReward) {
    WinUI* win = winScreen.Get();
    if (!win) {
      engine::Log::Error("ADS ERROR -> GiveReward -> " + placement + " has no win screen");
      // Returns before rewardTaken_ is set, so a missing win screen does not use up the one
      // doubling.
      return;
    }
    rewardTaken_ = true;
    Singleton<Saves>::Instance().SaveMoney(win->rewardForMission);
  } else if (placement == AdsManager::kLevelSkipReward) {
    rewardTaken_ = true;
    Singleton<LevelManager>::Instance().LoadNextStageLevel(true);
  } else {
    engine::Log::Error("ADS ERROR -> GiveReward -> no reward for the placement \"" + placement +
                       "\"");
  }
}

// GiveReward stays out of this list: it pays without asking whether an ad was watched, so it is
// reached only through the callback in ShowRewardedAd.
void AdsManagerButton::Reflect(engine::TypeBuilder<AdsManagerButton>& type) {
  type.Field("placement", &AdsManagerButton::placement)
      .Field("freeMoney", &AdsManagerButton::freeMoney)
      .Field("winScreen", &AdsManagerButton::winScreen)
      .Field("showBannerOnStart", &AdsManagerButton::showBannerOnStart)
      .Method("ShowInterstitialAd", &AdsManagerButton::ShowInterstitialAd)
      .Method("ShowRewardedAd", &AdsManagerButton::ShowRewardedAd)
      .Method("HideBanner", &AdsManagerButton::HideBanner);
}

namespace {
const engine::ComponentRegistration<AdsManagerButton> registration{"AdsManagerButton"};
}

}  // namespace game
