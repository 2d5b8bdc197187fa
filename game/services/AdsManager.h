#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"
#include "game/services/PausedSounds.h"

namespace game {

// What a rewarded ad pays when it is watched to its end. The ad manager holds it while the ad
// shows and pays it itself, so the reward comes whatever scene has been loaded meanwhile.
struct AdReward {
  float money = 0.0f;       // added to the saved money
  bool skipsLevel = false;  // on to the next level, as a win would
};

// The game's ads, on the ad-mediation service. It keeps one interstitial and one rewarded ad
// loaded, retrying a failed load after a delay that doubles with each failure in a row (up to
// a cap; a success starts it over). Interstitials come between level attempts, but never on
// the first attempts of a session nor sooner than a minimum time after the last full-screen ad
// of either kind; rewarded ads come only when the player asks for one, and pay only when
// watched to the end. While a full-screen ad shows, game time stands still and the game's
// sounds pause. It lives for the whole session: the copy in a reloaded scene removes itself.
class AdsManager : public Singleton<AdsManager> {
 public:
  static constexpr const char* kLevelCompleteInterstitial = "level_complete_interstitial";
  static constexpr const char* kLevelFailedInterstitial = "level_failed_interstitial";
  static constexpr const char* kDoubleReward = "double_reward";
  static constexpr const char* kLevelSkipReward = "level_skip_reward";
  static constexpr const char* kFreeMoneyReward = "free_money_reward";

  std::string interstitialAdUnitId = "interstitial";
  std::string rewardedAdUnitId = "rewarded";
  std::string bannerAdUnitId = "banner";
  int attemptsWithoutInterstitial = 1;  // finished attempts of a session that show none
  // Real seconds from a full-screen ad, rewarded ones included, to the next interstitial.
  float minimumInterstitialInterval = 45.0f;
  float firstRetryDelay = 2.0f;  // real seconds after the first failed load
  float maximumRetryDelay = 60.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The end of a level attempt: shows an interstitial when the rules allow one.
  void ShowInterstitial(const std::string& placement);
  // Shows a rewarded ad; if it is watched to its end, `reward` is paid once and then `onPaid`
  // runs (for the scene to show what was paid; it must check that what it shows is still
  // there). False when none can be shown.
  bool ShowRewarded(const std::string& placement, std::function<void()> onPaid,
                    AdReward reward = {});
  void SwitchBanner(bool shown);
  bool bannerShown() const { return bannerShown_; }
  // A rewarded ad is loaded and nothing else takes the screen: a button may offer one.
  bool CanShowRewarded() const;
  bool adShowing() const { return gamePaused_; }
  int finishedAttempts() const { return finishedAttempts_; }
  // The wait before the next load of a unit that failed, 0 while it has not failed.
  float RetryDelay(const std::string& adUnitId) const;

  static void Reflect(engine::TypeBuilder<AdsManager>& type);

 private:
  struct LoadRetry {
    std::string adUnitId;
    engine::AdFormat format = engine::AdFormat::Interstitial;
    int failures = 0;
    float delay = 0.0f;
    double retryAt = -1.0;  // real time of the next load; negative when none is due
  };

  void OnInitialized(const std::string& error);
  void Load(const std::string& adUnitId);
  LoadRetry* RetryOf(const std::string& adUnitId);
  void OnLoaded(const engine::AdInfo& info);
  void OnLoadFailed(const std::string& adUnitId, const engine::AdFailure& failure);
  void OnDisplayed(const engine::AdInfo& info);
  void OnDisplayFailed(const engine::AdInfo& info, const engine::AdFailure& failure);
  void OnHidden(const engine::AdInfo& info);
  void PauseGame();
  void ResumeGame();
  void SendAdEvent(engine::AdAction action, engine::AdFormat format, const std::string& placement,
                   const engine::AdFailure* failure = nullptr);
  // Pays the reward of the rewarded ad that has just closed, if it was watched to its end.
  void PayReward(const engine::AdInfo& info);

  bool duplicate_ = false;
  bool started_ = false;
  std::vector<LoadRetry> retries_;
  int finishedAttempts_ = 0;
  double lastFullScreenAdAt_ = -1.0;  // real time the last one came on the screen
  bool bannerShown_ = false;
  bool bannerWanted_ = false;
  AdReward pendingReward_;
  std::function<void()> onRewardPaid_;
  bool rewardEarned_ = false;
  bool gamePaused_ = false;
  float pausedTimeScale_ = 1.0f;
  PausedSounds sounds_;
};

}  // namespace game
