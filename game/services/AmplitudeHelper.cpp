/*
 * Sends a fixed set of named events to the shared analytics client and keeps a session counter in
 * the preference store. The first OnEnable runs the start-up: Initialize fetches the client, then
 * TakeSessionReport decides whether this component reports the session or just counts it. The
 * event operations build a name and properties and end in one of the two SendEvent overloads,
 * which share the _amplitude pointer as their gate.
 */
#include "game/services/AmplitudeHelper.h"

#include <string_view>
#include <utility>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/StoreService.h"

namespace game {
namespace {

constexpr std::string_view kSessionCountPreference = "session_count";

// The event name with "{0}" replaced by the decimal `number`.
std::string Numbered(std::string_view pattern, int number) {
  std::string name(pattern);
  // The 3 is the length of "{0}", so "tutorial_{0}_started" with 2 becomes "tutorial_2_started".
  // The pattern must contain the marker: without it find returns npos and replace throws
  // std::out_of_range.
  name.replace(name.find("{0}"), 3, std::to_string(number));
  return name;
}

}  // namespace

void AmplitudeHelper::Awake() {
  // Fills the slot only while it is empty, so a second helper does not displace the first one.
  if (!Inctance()) Inctance(this);
  engine::DontDestroyOnLoad(gameObject());
}

void AmplitudeHelper::OnEnable() {
  // exchange returns the old flag and sets it in one step: false on the first enable, which goes
  // on, and true on later ones, which stop here.
  if (std::exchange(enabledBefore_, true)) return;
  Initialize();
  // The boot scene's tracker reports sessions to the same client: whichever starts first
  // reports this one, and the service sees it once.
  if (!_amplitude->TakeSessionReport()) {
    // The counter moves even though nothing is sent, so the next session this helper reports
    // carries a number that includes this one. The returned value is not needed here.
    CountSession();
    return;
  }
  // SessionFirst must come before SessionStart, which advances the counter. The other way round
  // the counter would already be 1 when it is tested, and "session_first" would not be sent.
  SessionFirst();
  SessionStart();
}

void AmplitudeHelper::Initialize() {
  // From here on SendEvent passes events through, as the pointer is no longer null. The address
  // and the switches are handed to the client before it is started with the key.
  _amplitude = &engine::ProductAnalytics::Instance();
  _amplitude->SetServerUrl(engine::ProductAnalytics::ConfiguredServerUrl());
  _amplitude->SetLogging(true);
  _amplitude->SetAutomaticSessionEvents(true);
  _amplitude->Initialize(apiKey);
}

void AmplitudeHelper::SessionFirst() {
  // A counter that was never written reads as 0, so a new install and a wiped preference store
  // both count as a first session.
  if (engine::CurrentPreferenceStore().GetInt(kSessionCountPreference, 0) == 0)
    SendEvent("session_first");
}

void AmplitudeHelper::SessionStart() {
  engine::EventProperties properties;
  // Reports the number of earlier sessions, not the number of this one: the first session sends 0,
  // the second 1.
  properties["session_count"] = CountSession();
  properties["custom_id"] = engine::DeviceUniqueIdentifier();
  SendEvent("session_start", properties);
}

int AmplitudeHelper::CountSession() {
  engine::PreferenceStore& preferences = engine::CurrentPreferenceStore();
  // With 4 stored, this writes 5 and returns 4; with nothing stored, it writes 1 and returns 0.
  const int sessions = preferences.GetInt(kSessionCountPreference, 0);
  preferences.SetInt(kSessionCountPreference, sessions + 1);
  return sessions;
}

void AmplitudeHelper::SendEvent(const std::string& eventName) {
  // An event sent before Initialize is dropped, not queued for later.
  if (_amplitude) _amplitude->LogEvent(eventName);
}

void AmplitudeHelper::SendEvent(const std::string& eventName,
                                const engine::EventProperties& eventProps) {
  if (_amplitude) _amplitude->LogEvent(eventName, eventProps);
}

void AmplitudeHelper::TutorialStarted() {
  SendEvent("tutorial_started");
}

void AmplitudeHelper::TutorialNStarted(int number) {
  // The number goes into both the name and a property: 3 sends "tutorial_3_started" with number =
  // 3.
  SendEvent(Numbered("tutorial_{0}_started", number), {{"number", number}});
}

void AmplitudeHelper::TutorialNCompleted(int number) {
  SendEvent(Numbered("tutorial_{0}_completed", number), {{"number", number}});
}

void AmplitudeHelper::TutorialCompleted() {
  SendEvent("tutorial_completed");
}

void AmplitudeHelper::LevelStarted(int level_id) {
  SendEvent("level_started", {{"level_id", level_id}});
}

void AmplitudeHelper::LevelCompleted(int level_id) {
  SendEvent("level_completed", {{"level_id", level_id}});
}

void AmplitudeHelper::LevelFailed(int level_id) {
  SendEvent("level_failed", {{"level_id", level_id}});
}

void AmplitudeHelper::LevelRestart(int level_id) {
  SendEvent("level_restart", {{"level_id", level_id}});
}

void AmplitudeHelper::LevelPartNStarted(int level_id, int number) {
  // Only the part number enters the name; the level stays a property. Level 7, part 2 sends
  // "level_part_2_started" with level_id = 7 and number = 2.
  SendEvent(Numbered("level_part_{0}_started", number),
            {{"level_id", level_id}, {"number", number}});
}

void AmplitudeHelper::LevelPartNFinished(int level_id, int number) {
  SendEvent(Numbered("level_part_{0}_finished", number),
            {{"level_id", level_id}, {"number", number}});
}

void AmplitudeHelper::UsedBooster(int level_id) {
  SendEvent("used_booster", {{"level_id", level_id}});
}

void AmplitudeHelper::InterstitialStarted(std::string placement) {
  // The placement is taken by value so that it can be moved into the property pair.
  SendEvent("interstitial_started", {{"placement", std::move(placement)}});
}

void AmplitudeHelper::InterstitialComplete(std::string placement) {
  SendEvent("interstitial_complete", {{"placement", std::move(placement)}});
}

void AmplitudeHelper::RewardedStarted(std::string placement) {
  SendEvent("rewarded_started", {{"placement", std::move(placement)}});
}

void AmplitudeHelper::RewardedComplete(std::string placement) {
  SendEvent("rewarded_complete", {{"placement", std::move(placement)}});
}

void AmplitudeHelper::BannerStarted() {
  SendEvent("banner_started");
}

void AmplitudeHelper::BannerCompleted() {
  SendEvent("banner_completed");
}

void AmplitudeHelper::PurchaseSuccess() {
  SendEvent("purchase_success");
}

void AmplitudeHelper::PurchaseInappSuccess() {
  SendEvent("purchase_inapp_success");
}

void AmplitudeHelper::PurchaseSubscriptionSuccess() {
  SendEvent("purchase_subscription_success");
}

void AmplitudeHelper::SubscriptionShow() {
  SendEvent("subscription_show");
}

void AmplitudeHelper::Reflect(engine::TypeBuilder<AmplitudeHelper>& type) {
  // Each bound operation takes at most one argument. The two level-part operations, which take
  // two, and the SendEvent overloads are not bound, so add them here if they must be found by
  // name.
  type.Field("apiKey", &AmplitudeHelper::apiKey)
      .Method("TutorialStarted", &AmplitudeHelper::TutorialStarted)
      .Method("TutorialNStarted", &AmplitudeHelper::TutorialNStarted)
      .Method("TutorialNCompleted", &AmplitudeHelper::TutorialNCompleted)
      .Method("TutorialCompleted", &AmplitudeHelper::TutorialCompleted)
      .Method("LevelStarted", &AmplitudeHelper::LevelStarted)
      .Method("LevelCompleted", &AmplitudeHelper::LevelCompleted)
      .Method("LevelFailed", &AmplitudeHelper::LevelFailed)
      .Method("LevelRestart", &AmplitudeHelper::LevelRestart)
      .Method("UsedBooster", &AmplitudeHelper::UsedBooster)
      .Method("InterstitialStarted", &AmplitudeHelper::InterstitialStarted)
      .Method("InterstitialComplete", &AmplitudeHelper::InterstitialComplete)
      .Method("RewardedStarted", &AmplitudeHelper::RewardedStarted)
      .Method("RewardedComplete", &AmplitudeHelper::RewardedComplete)
      .Method("BannerStarted", &AmplitudeHelper::BannerStarted)
      .Method("BannerCompleted", &AmplitudeHelper::BannerCompleted)
      .Method("PurchaseSuccess", &AmplitudeHelper::PurchaseSuccess)
      .Method("PurchaseInappSuccess", &AmplitudeHelper::PurchaseInappSuccess)
      .Method("PurchaseSubscriptionSuccess", &AmplitudeHelper::PurchaseSubscriptionSuccess)
      .Method("SubscriptionShow", &AmplitudeHelper::SubscriptionShow);
}

namespace {
const engine::ComponentRegistration<AmplitudeHelper> registration{"AmplitudeHelper"};
}

}  // namespace game
