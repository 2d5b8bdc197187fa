#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/EngineService.h"

namespace engine {

// What the service reports back. Every callback runs on the game thread in a later frame than
// the call that caused it, never inside that call.
struct AdMediationCallbacks {
  std::function<void(const AdInfo&)> onAdLoaded;
  std::function<void(const std::string& adUnitId, const AdFailure&)> onAdLoadFailed;
  std::function<void(const AdInfo&)> onAdDisplayed;
  std::function<void(const AdInfo&, const AdFailure&)> onAdDisplayFailed;
  // The ad left the screen, whether it ran to its end or was closed early.
  std::function<void(const AdInfo&)> onAdHidden;
  // A rewarded ad ran to its end; reported before it is hidden.
  std::function<void(const AdInfo&)> onUserRewarded;
};

// The ad-mediation service. There is no ad network behind it: it serves the house ads of
// content/ads, drawn as in-game overlays, on the same load and show cycle a network would
// have. Ads run on real time, since the game usually stops its own clock behind them. Loads
// fail when no house ad serves the format, at the rate of the setting "ads_failure_rate"
// (0 to 1), or as a test scripts them; the setting "no_ads" keeps the service from starting.
// One per engine, reached through Instance().
class AdMediation final : public EngineService {
 public:
  enum class UnitState { NotLoaded, Loading, Ready, Showing, Failed };

  AdMediation();
  ~AdMediation() override;

  static AdMediation& Instance();

  // `onComplete` gets an empty text on success, else why the service could not start.
  void Initialize(std::function<void(const std::string& error)> onComplete);
  bool initialized() const { return initialized_; }
  // The player program asked for no ads ("no_ads").
  bool switchedOff() const { return disabled_; }
  void SetCallbacks(AdMediationCallbacks callbacks) { callbacks_ = std::move(callbacks); }

  void CreateUnit(const std::string& adUnitId, AdFormat format);
  void LoadAd(const std::string& adUnitId);
  bool IsReady(const std::string& adUnitId) const;
  // Interstitials and rewarded ads take the whole screen; a banner shows along the bottom
  // edge until hidden.
  void ShowAd(const std::string& adUnitId, const std::string& placement);
  void HideBanner(const std::string& adUnitId);
  std::optional<UnitState> StateOf(const std::string& adUnitId) const;

  // The ad on the full screen, if any, and what a tap on it does: after its skip delay it
  // closes the ad (a rewarded one without its reward before its end).
  const AdInfo* showing() const;
  void TapShowingAd();

  // The testers' panel: every unit with its state and its last failure, closed with a tap.
  void ShowMediationDebugger();
  bool debuggerShown() const { return debugger_.shown(); }
  void CloseMediationDebugger();

  // Tests: the next `count` loads fail with `failure`.
  void FailNextLoads(int count, AdFailure failure);

  void OnPhase(FramePhase phase) override;

 private:
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    UnitState state = UnitState::NotLoaded;
    const HouseAd* ad = nullptr;
    std::string lastFailure;
    int servedCount = 0;  // rotates the house ads of the format
  };
  struct Showing {
    std::string adUnitId;
    AdInfo info;
    const HouseAd* ad = nullptr;
    double elapsed = 0.0;
    bool rewarded = false;
    AdOverlay overlay;
  };

  static AdInfo InfoOf(const std::string& adUnitId, const Unit& unit, const std::string& placement);
  void Post(std::function<void()> report);
  std::optional<AdFailure> LoadFailure(Unit& unit);
  const HouseAd* NextAdFor(Unit& unit) const;
  void FinishShowing();
  void AdvanceShowing(double seconds);
  std::string DebuggerText() const;

  bool initialized_ = false;
  bool disabled_ = false;
  float failureRate_ = 0.0f;
  std::vector<HouseAd> ads_;
  std::map<std::string, Unit> units_;
  AdMediationCallbacks callbacks_;
  std::vector<std::pair<int, std::function<void()>>> pending_;
  std::optional<Showing> showing_;
  std::map<std::string, AdOverlay> banners_;
  AdOverlay debugger_;
  int scriptedFailures_ = 0;
  AdFailure scriptedFailure_;
};

const char* ToString(AdMediation::UnitState state);

}  // namespace engine
