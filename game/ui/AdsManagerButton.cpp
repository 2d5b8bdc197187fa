/*
 * Connects a button to the ads of its placement. A rewarded button is visible only while an ad can
 * be shown and its reward has not been taken, which Update checks each frame. A press works out
 * the reward first, passes it to the manager with a callback, and the callback updates the button
 * and the win screen. Other buttons get no canvas group, so Offer does nothing to them.
 */
#include "game/ui/AdsManagerButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace game {

bool AdsManagerButton::Rewarded() const {
  return placement == AdsManager::kFreeMoneyReward || placement == AdsManager::kDoubleReward ||
         placement == AdsManager::kLevelSkipReward;
}

void AdsManagerButton::Awake() {
  if (!Rewarded()) return;
  offer_ = gameObject().GetComponent<engine::CanvasGroup>();
  // Offer works through this group, so one is added where the object has none.
  if (!offer_) offer_ = &gameObject().AddComponent<engine::CanvasGroup>();
  Offer(false);  // until the manager has a rewarded ad loaded
}

void AdsManagerButton::Start() {
  if (showBannerOnStart) Singleton<AdsManager>::Instance().SwitchBanner(true);
}

void AdsManagerButton::Update() {
  if (Rewarded()) Offer(!rewardTaken_ && Singleton<AdsManager>::Instance().CanShowRewarded());
}

void AdsManagerButton::Offer(bool offered) {
  engine::CanvasGroup* group = offer_.Get();
  if (!group) return;
  // Hides the button without deactivating its object, so Update can go on asking whether an ad is
  // ready.
  group->alpha(offered ? 1.0f : 0.0f);
  group->interactable(offered);
  group->blocksRaycasts(offered);
}

void AdsManagerButton::ShowInterstitialAd() {
  Singleton<AdsManager>::Instance().ShowInterstitial(placement);
}

void AdsManagerButton::HideBanner() {
  Singleton<AdsManager>::Instance().SwitchBanner(false);
}

void AdsManagerButton::ShowRewardedAd() {
  if (rewardTaken_) return;
  // Settled before the ad is requested, so a placement with no reward shows no ad.
  const std::optional<AdReward> reward = RewardOf();
  if (!reward) return;
  // The scene may reload while the ad shows; then there is nothing left here to show it on.
  Singleton<AdsManager>::Instance().ShowRewarded(
      placement,
      [self = engine::Ref<AdsManagerButton>(this), paid = *reward] {
        if (AdsManagerButton* button = self.Get()) button->ShowPaid(paid);
      },
      *reward);
}

std::optional<AdReward> AdsManagerButton::RewardOf() const {
  if (placement == AdsManager::kFreeMoneyReward) return AdReward{.money = freeMoney};
  if (placement == AdsManager::kLevelSkipReward) return AdReward{.skipsLevel = true};
  if (placement == AdsManager::kDoubleReward) {
    // The bonus equals the mission's reward at the moment of the press: a mission worth 100 pays
    // another 100.
    if (const WinUI* win = winScreen.Get()) return AdReward{.money = win->rewardForMission};
    engine::Log::Error("ADS ERROR -> ShowRewardedAd -> " + placement + " has no win screen");
    return std::nullopt;
  }
  engine::Log::Error("ADS ERROR -> ShowRewardedAd -> no reward for the placement \"" + placement +
                     "\"");
  return std::nullopt;
}

void AdsManagerButton::ShowPaid(const AdReward& reward) {
  // Returning before rewardTaken_ is set is what keeps this offer repeatable; the other rewards
  // can be taken once for each button.
  if (placement == AdsManager::kFreeMoneyReward) return;  // offered again with the next ad
  rewardTaken_ = true;
  // Hides the button right away instead of at the next Update, which then keeps it hidden because
  // the reward is taken.
  Offer(false);
  if (WinUI* win = winScreen.Get()) win->AddToReward(reward.money);
}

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
