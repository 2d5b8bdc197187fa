/*
 * Takes ad units through load, show and hide, serving house ads read from the content folder. Each
 * request decides its outcome at once, but Post queues the callback with the current frame number,
 * and OnPhase delivers it in a later frame. Initialize must succeed before a load can, and a load
 * must be reported before ShowAd accepts the unit. One full-screen ad at a time lives in showing_,
 * timed by OnPhase, while banners stay in their own map until hidden.
 */
#include "engine/ads/AdMediation.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

// Falls back to 0, so no random failures, when the setting is absent or out of range; a NaN fails
// both comparisons and also ends up here.
float FailureRateSetting() {
  const float rate = FindSetting(setting::adsFailureRate).value_or(0.0f);
  if (rate >= 0.0f && rate <= 1.0f) return rate;
  Log::Error("ADS ERROR -> ads_failure_rate -> expected a number from 0 to 1, got " +
             std::to_string(rate));
  return 0.0f;
}

}  // namespace

// The creative id stays empty while the unit has no ad.
AdInfo AdMediation::InfoOf(const std::string& adUnitId, const Unit& unit,
                           const std::string& placement) {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.format = unit.format;
  info.placement = placement;
  if (unit.ad) info.creativeId = unit.ad->id;
  return info;
}

const char* ToString(AdMediation::UnitState state) {
  switch (state) {
    case AdMediation::UnitState::NotLoaded:
      return "not loaded";
    case AdMediation::UnitState::Loading:
      return "loading";
    case AdMediation::UnitState::Ready:
      return "ready";
    case AdMediation::UnitState::Showing:
      return "showing";
    case AdMediation::UnitState::Failed:
      return "failed";
  }
  return "unknown";
}

AdMediation::AdMediation()
    : EngineService({FramePhase::AfterTimers}, ServiceOrder::Ads),
      disabled_(FindSetting(setting::noAds).value_or(false)),
      failureRate_(FailureRateSetting()) {}

AdMediation::~AdMediation() = default;

AdMediation& AdMediation::Instance() {
  return Engine::Current().Service<AdMediation>();
}

// Stamps the report with the frame it was posted in; OnPhase holds it back until the frame count
// has moved past that stamp.
void AdMediation::Post(std::function<void()> report) {
  pending_.emplace_back(Engine::Current().time().frameCount, std::move(report));
}

void AdMediation::Initialize(std::function<void(const std::string& error)> onComplete) {
  std::string error;
  if (disabled_) {
    error = "ads are switched off for this run";
  } else if (!initialized_) {  // a second start keeps the loaded ads and their units
    // Units keep raw pointers into ads_, so replacing the list on a second start would leave them
    // dangling. After a failed start initialized_ is still false, and another call tries the read
    // again.
    try {
      ads_ = LoadHouseAds(Engine::Current().config().contentRoot);
    } catch (const ContentError& contentError) {
      error = contentError.what();
    }
  }
  initialized_ = error.empty();
  Post([onComplete = std::move(onComplete), error] {
    if (onComplete) onComplete(error);
  });
}

// An id that already exists keeps its format, state and ad, as try_emplace then inserts nothing.
void AdMediation::CreateUnit(const std::string& adUnitId, AdFormat format) {
  Unit unit;
  unit.format = format;
  units_.try_emplace(adUnitId, unit);
}

// Rotates through the ads that serve the unit's format: with three of them, successive loads get
// 0, 1, 2, then 0 again. The count belongs to the unit, so each unit rotates by itself, and it
// doesn't advance when nothing serves the format.
const HouseAd* AdMediation::NextAdFor(Unit& unit) const {
  std::vector<const HouseAd*> serving;
  for (const HouseAd& ad : ads_)
    if (ad.Serves(unit.format)) serving.push_back(&ad);
  if (serving.empty()) return nullptr;
  return serving[static_cast<std::size_t>(unit.servedCount++) % serving.size()];
}

// Returns nothing on success, with unit.ad set. The order matters: a load before initialisation
// uses up no scripted failure, and a scripted failure neither draws a random number nor advances
// the rotation.
std::optional<AdFailure> AdMediation::LoadFailure(Unit& unit) {
  if (!initialized_)
    return AdFailure{AdFailureCode::NotInitialized, "the service is not initialised"};
  if (scriptedFailures_ > 0) {
    --scriptedFailures_;
    return scriptedFailure_;
  }
  // The rate is tested first so that a rate of 0 draws nothing from Random.
  if (failureRate_ > 0.0f && Random::value() < failureRate_)
    return AdFailure{AdFailureCode::NetworkError, "the request failed (failure rate)"};
  unit.ad = NextAdFor(unit);
  if (!unit.ad)
    return AdFailure{AdFailureCode::NoFill, std::string("no house ad serves the format ") +
                                                ToString(unit.format) + " in " + kHouseAdsFile};
  return std::nullopt;
}

// The outcome is settled here, yet the unit stays Loading until the posted report runs, so IsReady
// stays false until then. Calls for a unit that is loading or showing are dropped without a
// callback; a Ready unit may load again and moves on to the next ad.
void AdMediation::LoadAd(const std::string& adUnitId) {
  auto found = units_.find(adUnitId);
  if (found == units_.end()) {
    Post([this, adUnitId] {
      if (callbacks_.onAdLoadFailed)
        callbacks_.onAdLoadFailed(adUnitId, {AdFailureCode::UnknownUnit, "no unit " + adUnitId});
    });
    return;
  }
  Unit& unit = found->second;
  if (unit.state == UnitState::Loading || unit.state == UnitState::Showing) return;
  unit.state = UnitState::Loading;
  const std::optional<AdFailure> failure = LoadFailure(unit);
  Post([this, adUnitId, failure] {
    // Looked up again by id, which cannot throw because units are never removed. The state is
    // written before the callback, so a callback may call ShowAd or LoadAd straight away.
    Unit& loaded = units_.at(adUnitId);
    if (failure) {
      loaded.state = UnitState::Failed;
      loaded.lastFailure = failure->message;
      if (callbacks_.onAdLoadFailed) callbacks_.onAdLoadFailed(adUnitId, *failure);
      return;
    }
    loaded.state = UnitState::Ready;
    loaded.lastFailure.clear();
    if (callbacks_.onAdLoaded) callbacks_.onAdLoaded(InfoOf(adUnitId, loaded, ""));
  });
}

bool AdMediation::IsReady(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  return found != units_.end() && found->second.state == UnitState::Ready;
}

std::optional<AdMediation::UnitState> AdMediation::StateOf(const std::string& adUnitId) const {
  auto found = units_.find(adUnitId);
  if (found == units_.end()) return std::nullopt;
  return found->second.state;
}

// Only a Ready unit can be shown. A banner may appear beside a full-screen ad, but a second
// full-screen ad is refused as Busy. A refusal leaves the unit's state as it was.
void AdMediation::ShowAd(const std::string& adUnitId, const std::string& placement) {
  auto found = units_.find(adUnitId);
  AdInfo info;
  info.adUnitId = adUnitId;
  info.placement = placement;
  std::optional<AdFailure> failure;
  if (found == units_.end())
    failure = AdFailure{AdFailureCode::UnknownUnit, "no unit " + adUnitId};
  else if (found->second.state != UnitState::Ready)
    failure = AdFailure{AdFailureCode::NotReady, "the unit has no ad loaded"};
  else if (showing_ && found->second.format != AdFormat::Banner)
    failure = AdFailure{AdFailureCode::Busy, "another ad is on the screen"};
  if (failure) {
    if (found != units_.end()) info.format = found->second.format;
    Post([this, info, failure = *failure] {
      if (callbacks_.onAdDisplayFailed) callbacks_.onAdDisplayFailed(info, failure);
    });
    return;
  }
  Unit& unit = found->second;
  unit.state = UnitState::Showing;
  info.format = unit.format;
  info.creativeId = unit.ad->id;
  if (unit.format == AdFormat::Banner) {
    banners_[adUnitId] = AdOverlay::Banner("[AD BANNER " + adUnitId + "]", unit.ad->text);
  } else {
    showing_ = Showing{};
    showing_->adUnitId = adUnitId;
    showing_->info = info;
    showing_->ad = unit.ad;
    showing_->overlay = AdOverlay::FullScreen("[AD " + adUnitId + "]", unit.ad->image,
                                              unit.ad->text, [this] { TapShowingAd(); });
    // Zero seconds pass here; the call gives the overlay its first caption without waiting for the
    // next phase.
    AdvanceShowing(0.0);
  }
  Post([this, info] {
    if (callbacks_.onAdDisplayed) callbacks_.onAdDisplayed(info);
  });
}

void AdMediation::HideBanner(const std::string& adUnitId) {
  auto banner = banners_.find(adUnitId);
  if (banner == banners_.end()) return;
  banner->second.Close();
  banners_.erase(banner);
  // A banner keeps its ad: showing it again needs no new load.
  units_.at(adUnitId).state = UnitState::Ready;
}

const AdInfo* AdMediation::showing() const {
  return showing_ ? &showing_->info : nullptr;
}

// Taps before the skip delay are ignored. Closing this way goes round AdvanceShowing, the one
// place that posts the reward.
void AdMediation::TapShowingAd() {
  if (!showing_ || showing_->elapsed < showing_->ad->skipDelay) return;
  FinishShowing();
}

// Needs showing_ to be set. The reward is posted before FinishShowing posts the hidden report, and
// the queue keeps that order.
void AdMediation::AdvanceShowing(double seconds) {
  Showing& show = *showing_;
  show.elapsed += seconds;
  if (show.elapsed >= show.ad->seconds) {
    if (show.info.format == AdFormat::Rewarded && !show.rewarded) {
      show.rewarded = true;
      Post([this, info = show.info] {
        if (callbacks_.onUserRewarded) callbacks_.onUserRewarded(info);
      });
    }
    FinishShowing();
    // FinishShowing has reset showing_, so the reference must not be used past this point.
    return;
  }
  // Rounds up, so an ad of 5 seconds at 3.2 elapsed shows 2, and the count never reads 0 while the
  // ad is up.
  const int left = static_cast<int>(std::ceil(show.ad->seconds - show.elapsed));
  if (show.elapsed >= show.ad->skipDelay)
    show.overlay.Caption("Tap to close  (" + std::to_string(left) + ")");
  else
    show.overlay.Caption("Ad  (" + std::to_string(left) + ")");
}

void AdMediation::FinishShowing() {
  // Moved out first, since the id and info are still needed after showing_ is cleared. The unit
  // ends as NotLoaded and needs a new LoadAd, unlike a hidden banner.
  Showing show = std::move(*showing_);
  showing_.reset();
  show.overlay.Close();
  units_.at(show.adUnitId).state = UnitState::NotLoaded;
  Post([this, info = show.info] {
    if (callbacks_.onAdHidden) callbacks_.onAdHidden(info);
  });
}

std::string AdMediation::DebuggerText() const {
  std::string text = "MEDIATION DEBUGGER\n";
  text += initialized_ ? "house ads: " + std::to_string(ads_.size()) + "\n"
                       : std::string("not initialised\n");
  for (const auto& [id, unit] : units_) {
    text += "\n" + id + " (" + ToString(unit.format) + "): " + ToString(unit.state);
    if (!unit.lastFailure.empty()) text += "\n  " + unit.lastFailure;
  }
  return text + "\n\nTap to close";
}

void AdMediation::ShowMediationDebugger() {
  if (debugger_.shown()) return;
  debugger_ = AdOverlay::FullScreen("[AD DEBUGGER]", "", DebuggerText(),
                                    [this] { CloseMediationDebugger(); });
}

void AdMediation::CloseMediationDebugger() {
  debugger_.Close();
}

// Replaces any failures still outstanding instead of adding to them; a count of 0 cancels them.
void AdMediation::FailNextLoads(int count, AdFailure failure) {
  scriptedFailures_ = count;
  scriptedFailure_ = std::move(failure);
}

// Advances the ad before delivering reports, so what the ad posts now carries this frame's number
// and waits for the next one.
void AdMediation::OnPhase(FramePhase /*phase*/) {
  if (showing_) AdvanceShowing(Engine::Current().time().unscaledDeltaTime);
  if (debugger_.shown()) debugger_.Text(DebuggerText());
  const int frame = Engine::Current().time().frameCount;
  // Due reports leave pending_ before any of them runs, because a callback may post again and grow
  // the vector.
  std::vector<std::function<void()>> due;
  std::erase_if(pending_, [&](auto& report) {
    if (report.first >= frame) return false;
    due.push_back(std::move(report.second));
    return true;
  });
  for (auto& report : due) report();
}

}  // namespace engine
