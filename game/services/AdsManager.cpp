/*
 * Loads, shows and reports the game's interstitial, rewarded and banner ads through the mediation
 * service. Start initializes the service, and OnInitialized installs the callbacks, creates the
 * units and requests the first loads. A full-screen ad stops time and sound before it is shown;
 * the hidden or display-failed callback undoes that and loads the next ad. Failed loads are tried
 * again from Update after a growing delay. A reward is kept pending from ShowRewarded until the ad
 * closes, and is paid only if the service reported it earned in between.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunEvents.h"
#include "game/flow/Saves.h"
#include "game/services/AmplitudeTracker.h"
#include "game/services/GameAnalitycsTracker.h"

namespace game {
namespace {

// Goes into every ad event sent to GameAnalitycsTracker.
constexpr const char* kSdkName = "house";

engine::AdMediation& Mediation() {
  return engine::AdMediation::Instance();
}

// Unscaled time, because the time scale is 0 behind a full-screen ad while load retries and the
// interstitial interval must go on counting.
double RealTime() {
  return engine::Time::unscaledTime();
}

void LogPlacementEvent(const std::string& eventName, const std::string& placement) {
  Singleton<AmplitudeTracker>::Instance().LogCustomEvent(eventName, {{"placement", placement}});
}

engine::AdType TypeOf(engine::AdFormat format) {
  switch (format) {
    case engine::AdFormat::Interstitial:
      return engine::AdType::Interstitial;
    case engine::AdFormat::Rewarded:
      return engine::AdType::RewardedVideo;
    case engine::AdFormat::Banner:
      return engine::AdType::Banner;
  }
  return engine::AdType::Undefined;
}

// Several codes may share one error: NotInitialized and Busy both become InternalError. A code
// outside the enumeration becomes Unknown.
engine::AdError ErrorOf(engine::AdFailureCode code) {
  switch (code) {
    case engine::AdFailureCode::NoFill:
      return engine::AdError::NoFill;
    case engine::AdFailureCode::NetworkError:
      return engine::AdError::Offline;
    case engine::AdFailureCode::UnknownUnit:
      return engine::AdError::InvalidRequest;
    case engine::AdFailureCode::NotReady:
      return engine::AdError::UnableToPrecache;
    case engine::AdFailureCode::NotInitialized:
    case engine::AdFailureCode::Busy:
      return engine::AdError::InternalError;
  }
  return engine::AdError::Unknown;
}

}  // namespace

void AdsManager::Awake() {
  for (AdsManager* other : engine::FindObjectsOfType<AdsManager>()) {
    // Copies already marked are passed over, so one that is on its way out cannot make the
    // remaining manager destroy itself.
    if (other == this || other->duplicate_) continue;
    // The session's manager came with an earlier load of the scene and holds the loaded ads.
    duplicate_ = true;
    // duplicate_ is set before this, since Start and OnDestroy read it to keep a leaving copy away
    // from the mediation service and the time scale.
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
  if (duplicate_ || std::exchange(started_, true)) return;
  // The manager may be gone by the frame the service answers.
  Mediation().Initialize([self = engine::Ref<AdsManager>(this)](const std::string& error) {
    if (AdsManager* manager = self.Get()) manager->OnInitialized(error);
  });
}

// The switched-off test comes first, so such a run logs a plain note even if an error text came
// with it. After either early return no callbacks are set and no units are created.
void AdsManager::OnInitialized(const std::string& error) {
  if (Mediation().switchedOff()) {
    engine::Log::Info("ADS -> switched off for this run");
    return;
  }
  if (!error.empty()) {
    engine::Log::Error("ADS ERROR -> Initialize -> " + error);
    return;
  }
  engine::AdMediation& mediation = Mediation();
  // The callbacks are in place before the first load is requested, so no answer can come too early
  // for them. The reward callback only sets a flag; PayReward acts on it once the ad is closed.
  mediation.SetCallbacks({
      .onAdLoaded = [this](const engine::AdInfo& info) { OnLoaded(info); },
      .onAdLoadFailed = [this](const std::string& unit,
                               const engine::AdFailure& failure) { OnLoadFailed(unit, failure); },
      .onAdDisplayed = [this](const engine::AdInfo& info) { OnDisplayed(info); },
      .onAdDisplayFailed =
          [this](const engine::AdInfo& info, const engine::AdFailure& failure) {
            OnDisplayFailed(info, failure);
          },
      .onAdHidden = [this](const engine::AdInfo& info) { OnHidden(info); },
      .onUserRewarded = [this](const engine::AdInfo&) { rewardEarned_ = true; },
  });
  const auto retryOf = [](const std::string& adUnitId, engine::AdFormat format) {
    LoadRetry retry;
    retry.adUnitId = adUnitId;
    retry.format = format;
    return retry;
  };
  // Filled before the loop because Load ignores a unit that has no entry here.
  retries_ = {retryOf(interstitialAdUnitId, engine::AdFormat::Interstitial),
              retryOf(rewardedAdUnitId, engine::AdFormat::Rewarded),
              retryOf(bannerAdUnitId, engine::AdFormat::Banner)};
  for (const LoadRetry& retry : retries_) {
    mediation.CreateUnit(retry.adUnitId, retry.format);
    Load(retry.adUnitId);
  }
}

void AdsManager::Load(const std::string& adUnitId) {
  LoadRetry* retry = RetryOf(adUnitId);
  if (!retry) return;
  // A negative time means that no retry is due; without this reset Update would request the same
  // load every frame. The failure count and delay stay, so a further failure goes on lengthening
  // the wait.
  retry->retryAt = -1.0;
  Mediation().LoadAd(adUnitId);
}

// The first entry with the id wins, so the three units need different ids. Returns null for an id
// that is not in the list.
AdsManager::LoadRetry* AdsManager::RetryOf(const std::string& adUnitId) {
  auto found = std::find_if(retries_.begin(), retries_.end(),
                            [&](const LoadRetry& retry) { return retry.adUnitId == adUnitId; });
  return found == retries_.end() ? nullptr : &*found;
}

// The wait chosen at the latest failure; it returns to 0 once the unit loads and is also 0 for an
// unknown id.
float AdsManager::RetryDelay(const std::string& adUnitId) const {
  for (const LoadRetry& retry : retries_)
    if (retry.adUnitId == adUnitId) return retry.delay;
  return 0.0f;
}

void AdsManager::Update() {
  // If the game was paused at 0.3 and a slow motion ending behind the ad sets 1, then 1 is saved,
  // the scale goes back to 0 and ResumeGame later restores 1.
  if (gamePaused_ && engine::Time::timeScale() != 0.0f) {
    // Something behind the ad (a slow motion running out) set the pace the game should go
    // on at afterwards; the game stays still until then.
    pausedTimeScale_ = engine::Time::timeScale();
    engine::Time::timeScale(0.0f);
  }
  const double now = RealTime();
  for (LoadRetry& retry : retries_)
    if (retry.retryAt >= 0.0 && engine::Reached(now, retry.retryAt)) Load(retry.adUnitId);
}

void AdsManager::OnLoaded(const engine::AdInfo& info) {
  if (LoadRetry* retry = RetryOf(info.adUnitId)) {
    retry->failures = 0;
    retry->delay = 0.0f;
  }
  // A banner asked for before it was loaded left bannerWanted_ set and bannerShown_ clear, so this
  // call now shows it. If it is already on screen, SwitchBanner returns without doing anything.
  if (info.format == engine::AdFormat::Banner && bannerWanted_) SwitchBanner(true);
}

void AdsManager::OnLoadFailed(const std::string& adUnitId, const engine::AdFailure& failure) {
  LoadRetry* retry = RetryOf(adUnitId);
  if (!retry) return;
  ++retry->failures;
  // The wait doubles up to the maximum: with a first delay of 2 and a maximum of 60 it runs 2, 4,
  // 8, 16, 32, 60, 60. The first delay itself is not capped.
  retry->delay =
      retry->failures == 1 ? firstRetryDelay : std::min(retry->delay * 2.0f, maximumRetryDelay);
  retry->retryAt = RealTime() + retry->delay;
  engine::Log::Error("ADS ERROR -> LoadAd -> " + adUnitId + ": " + failure.message +
                     "; next try in " + std::to_string(static_cast<int>(retry->delay)) + " s");
}

// Every call counts as an attempt, whether or not an ad follows. With attemptsWithoutInterstitial
// at 2 the first two calls show nothing and the third may.
void AdsManager::ShowInterstitial(const std::string& placement) {
  ++finishedAttempts_;
  if (finishedAttempts_ <= attemptsWithoutInterstitial) return;
  // A negative time means that no full-screen ad has been displayed yet. Rewarded ads set it too,
  // so an interstitial also keeps its distance from them.
  if (lastFullScreenAdAt_ >= 0.0 && RealTime() - lastFullScreenAdAt_ < minimumInterstitialInterval)
    return;
  // gamePaused_ also tells that a full-screen ad is already up, so two never overlap.
  if (gamePaused_ || !Mediation().IsReady(interstitialAdUnitId)) return;
  LogPlacementEvent("interstitial_started", placement);
  // Pausing comes before ShowAd so that a failure reported from inside that call still finds a
  // pause to undo.
  PauseGame();
  Mediation().ShowAd(interstitialAdUnitId, placement);
}

bool AdsManager::CanShowRewarded() const {
  return !gamePaused_ && Mediation().IsReady(rewardedAdUnitId);
}

// True means only that the ad was requested; onPaid runs after the ad has closed with its reward
// earned. On false the callback is dropped uncalled and any pending reward is untouched.
bool AdsManager::ShowRewarded(const std::string& placement, std::function<void()> onPaid,
                              AdReward reward) {
  if (!CanShowRewarded()) {
    engine::Log::Error("ADS ERROR -> ShowRewarded -> no rewarded ad is ready for " + placement);
    return false;
  }
  pendingReward_ = reward;
  onRewardPaid_ = std::move(onPaid);
  // Cleared for each ad, so a flag left from an earlier one cannot pay for this one.
  rewardEarned_ = false;
  LogPlacementEvent("rewarded_started", placement);
  if (GameAnalitycsTracker* tracker = engine::FindObjectOfType<GameAnalitycsTracker>())
    tracker->StartTrakingTime(placement);
  PauseGame();
  Mediation().ShowAd(rewardedAdUnitId, placement);
  return true;
}

// The wish and the actual state are kept apart: a request made before the banner has loaded is
// remembered in bannerWanted_, and OnLoaded repeats it. Hiding clears the wish, so a later load
// does not bring the banner back.
void AdsManager::SwitchBanner(bool shown) {
  bannerWanted_ = shown;
  if (shown == bannerShown_) return;
  engine::AdMediation& mediation = Mediation();
  if (shown) {
    if (!mediation.IsReady(bannerAdUnitId)) return;  // shown once it has loaded
    mediation.ShowAd(bannerAdUnitId, "banner");
    Singleton<AmplitudeTracker>::Instance().LogCustomEvent("banner_started");
  } else {
    mediation.HideBanner(bannerAdUnitId);
    Singleton<AmplitudeTracker>::Instance().LogCustomEvent("banner_completed");
  }
  bannerShown_ = shown;
}

void AdsManager::OnDisplayed(const engine::AdInfo& info) {
  engine::Log::Info(std::string("ADS -> ") + engine::ToString(info.format) + " shown at " +
                    info.placement);
  SendAdEvent(engine::AdAction::Show, info.format, info.placement);
  // The interstitial interval is measured from the moment an ad appears, not from its closing.
  if (info.format != engine::AdFormat::Banner) lastFullScreenAdAt_ = RealTime();
  if (info.format == engine::AdFormat::Interstitial)
    LogPlacementEvent("interstitial_complete", info.placement);
  else if (info.format == engine::AdFormat::Rewarded)
    LogPlacementEvent("rewarded_complete", info.placement);
}

void AdsManager::OnDisplayFailed(const engine::AdInfo& info, const engine::AdFailure& failure) {
  engine::Log::Error("ADS ERROR -> ShowAd -> " + info.adUnitId + " at " + info.placement + ": " +
                     failure.message);
  SendAdEvent(engine::AdAction::FailedShow, info.format, info.placement, &failure);
  // A banner never paused the game and holds no reward, so the rest concerns full-screen ads only.
  // For those the promised reward is dropped unpaid, the game goes on and the unit is loaded anew.
  if (info.format == engine::AdFormat::Banner) return;
  pendingReward_ = {};
  onRewardPaid_ = nullptr;
  ResumeGame();
  Load(info.adUnitId);
}

void AdsManager::OnHidden(const engine::AdInfo& info) {
  engine::Log::Info(std::string("ADS -> ") + engine::ToString(info.format) + " closed at " +
                    info.placement);
  // Time runs again before the reward is paid; resuming afterwards would overwrite a time scale
  // set by the reward callback or the level change.
  ResumeGame();
  if (info.format == engine::AdFormat::Rewarded) PayReward(info);
  Load(info.adUnitId);
}

void AdsManager::PayReward(const engine::AdInfo& info) {
  GameAnalitycsTracker* tracker = engine::FindObjectOfType<GameAnalitycsTracker>();
  // The pending reward and callback are taken out before anything runs, so they are paid at most
  // once and the callback may set up another rewarded ad without its data being wiped here.
  const AdReward reward = std::exchange(pendingReward_, {});
  const std::function<void()> onPaid = std::exchange(onRewardPaid_, nullptr);
  if (!std::exchange(rewardEarned_, false)) {
    if (tracker) tracker->GetElapsedTime();  // closed early: the timing ends unreported
    return;
  }
  if (reward.money != 0.0f) {
    Singleton<Saves>::Instance().SaveMoney(reward.money);
    RunEvents::MoneyChanged().Raise();
  }
  if (tracker)
    tracker->SendAdEventWithTimeTracking({engine::AdAction::RewardReceived, TypeOf(info.format),
                                          kSdkName, info.placement, false,
                                          engine::AdError::Undefined});
  if (onPaid) onPaid();
  // Comes last, after the money is saved, the event sent and the callback run, as it moves on to
  // another level.
  if (reward.skipsLevel) Singleton<LevelManager>::Instance().LoadNextStageLevel(true);
}

void AdsManager::PauseGame() {
  // A second pause is ignored; otherwise it would save the 0 set by the first, and ResumeGame
  // would leave the game standing still.
  if (std::exchange(gamePaused_, true)) return;
  pausedTimeScale_ = engine::Time::timeScale();
  engine::Time::timeScale(0.0f);
  sounds_.Pause();
}

void AdsManager::ResumeGame() {
  // Does nothing when the game is not paused, so OnDestroy can call it unconditionally.
  if (!std::exchange(gamePaused_, false)) return;
  engine::Time::timeScale(pausedTimeScale_);
  sounds_.Resume();
}

// A manager destroyed behind an ad still gives time and sound back. The callbacks hold a plain
// `this` and are therefore removed from the service; a duplicate must not do so, as they belong to
// the manager that stays.
void AdsManager::OnDestroy() {
  if (duplicate_) return;
  ResumeGame();
  if (started_) Mediation().SetCallbacks({});
}

// Events are dropped while no initialized tracker exists. A null failure marks the event as a
// success with the error Undefined.
void AdsManager::SendAdEvent(engine::AdAction action, engine::AdFormat format,
                             const std::string& placement, const engine::AdFailure* failure) {
  GameAnalitycsTracker* tracker = engine::FindObjectOfType<GameAnalitycsTracker>();
  if (!tracker || !tracker->Initialized()) return;
  tracker->SendAdEvent({action, TypeOf(format), kSdkName, placement, failure != nullptr,
                        failure ? ErrorOf(failure->code) : engine::AdError::Undefined});
}

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& type) {
  type.Field("interstitialAdUnitId", &AdsManager::interstitialAdUnitId)
      .Field("rewardedAdUnitId", &AdsManager::rewardedAdUnitId)
      .Field("bannerAdUnitId", &AdsManager::bannerAdUnitId)
      .Field("attemptsWithoutInterstitial", &AdsManager::attemptsWithoutInterstitial)
      .Field("minimumInterstitialInterval", &AdsManager::minimumInterstitialInterval)
      .Field("firstRetryDelay", &AdsManager::firstRetryDelay)
      .Field("maximumRetryDelay", &AdsManager::maximumRetryDelay)
      .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
      .Method("SwitchBanner", &AdsManager::SwitchBanner);
}

namespace {
const engine::ComponentRegistration<AdsManager> registration{"AdsManager"};
}

}  // namespace game
