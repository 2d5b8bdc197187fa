/*
 * Forwards business and ad events to the analytics client and measures how long one rewarded-video
 * placement runs. The first enable resets the timing and, unless initialization is manual, starts
 * the client; the result is kept in a flag that every send checks first. The name of the current
 * placement doubles as the timing state: empty means that nothing is being timed. StartTrakingTime
 * sets it, reading the time clears it, and the pause handler acts only while it is set.
 */
#include "game/services/GameAnalitycsTracker.h"

#include <utility>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace game {

// In the initializers the bare names mean the parameters, which hide the members of the same name;
// the strings come by value and are moved into place.
GameAnalitycsTracker::BusinessEventProperties::BusinessEventProperties(std::string currency,
                                                                       std::int32_t amount,
                                                                       std::string itemType,
                                                                       std::string itemId,
                                                                       std::string cartType)
    : currency(std::move(currency)),
      amount(amount),
      itemType(std::move(itemType)),
      itemId(std::move(itemId)),
      cartType(std::move(cartType)) {}

// The reason is stored whatever isError says; SendAdEvent decides whether it is used.
GameAnalitycsTracker::AdEventProperties::AdEventProperties(engine::AdAction adAction,
                                                           engine::AdType adType,
                                                           std::string adSdkName,
                                                           std::string adPlacement, bool isError,
                                                           engine::AdError noAdReason)
    : adAction(adAction),
      adType(adType),
      adSdkName(std::move(adSdkName)),
      adPlacement(std::move(adPlacement)),
      isError(isError),
      noAdReason(noAdReason) {}

void GameAnalitycsTracker::OnEnable() {
  // Tests and sets the flag in one step. A later disable and enable therefore neither initializes
  // again nor loses the placement being timed.
  if (std::exchange(enabledBefore_, true)) return;
  // Timing has to begin after the first enable, because a name set earlier is forgotten here.
  currentRewardedVideoPlacement.clear();
  if (!manualInitialization) InitializeGameAnalitycs();
  engine::DontDestroyOnLoad(gameObject());
}

void GameAnalitycsTracker::InitializeGameAnalitycs() {
  // The client answers with an error text, and an empty one means success. After a failure the
  // flag stays false and InitializeGameAnalitycs may be called again.
  if (const std::string error = engine::GameAnalytics::Instance().Initialize(); !error.empty()) {
    engine::Log::Error("GAME_ANALITYCS ERROR -> InitializeGameAnalitycs() -> " + error);
    Initialized(false);
    return;
  }
  Initialized(true);
}

// Logs an error at each refusal. The senders then return, so an event sent too early is dropped,
// not queued for later.
bool GameAnalitycsTracker::CheckInitiallization() {
  if (Initialized()) return true;
  engine::Log::Error("GAME_ANALITYCS ERROR -> GAME_ANALITYCS IS NOT INITIALIZED");
  return false;
}

void GameAnalitycsTracker::SendBusinessEvent(BusinessEventProperties eventProperties) {
  if (!CheckInitiallization()) return;
  engine::GameAnalytics::Instance().NewBusinessEvent(
      eventProperties.currency, eventProperties.amount, eventProperties.itemType,
      eventProperties.itemId, eventProperties.cartType);
}

void GameAnalitycsTracker::SendAdEvent(AdEventProperties eventProperties) {
  if (!CheckInitiallization()) return;
  engine::GameAnalytics& client = engine::GameAnalytics::Instance();
  // The reason goes to the client only for a failed ad; otherwise the overload without it is used
  // and noAdReason is ignored.
  if (eventProperties.isError)
    client.NewAdEvent(eventProperties.adAction, eventProperties.adType, eventProperties.adSdkName,
                      eventProperties.adPlacement, eventProperties.noAdReason);
  else
    client.NewAdEvent(eventProperties.adAction, eventProperties.adType, eventProperties.adSdkName,
                      eventProperties.adPlacement);
}

// Does not read isError or noAdReason; the elapsed time takes the last place. Reading that time
// also ends the timing, so a second call without a new StartTrakingTime in between sends 0.
void GameAnalitycsTracker::SendAdEventWithTimeTracking(AdEventProperties eventProperties) {
  if (!CheckInitiallization()) return;
  engine::GameAnalytics::Instance().NewAdEvent(eventProperties.adAction, eventProperties.adType,
                                               eventProperties.adSdkName,
                                               eventProperties.adPlacement, GetElapsedTime());
}

void GameAnalitycsTracker::StartTrakingTime(std::string rewardedVideoPlacement) {
  engine::GameAnalytics& client = engine::GameAnalytics::Instance();
  // The old timer is stopped while its name is still known, and its time is discarded. Starting
  // "a" and then "b" leaves only "b" measured; starting "a" twice measures from the second start.
  if (!currentRewardedVideoPlacement.empty()) client.StopTimer(currentRewardedVideoPlacement);
  currentRewardedVideoPlacement = std::move(rewardedVideoPlacement);
  client.StartTimer(currentRewardedVideoPlacement);
}

std::int64_t GameAnalitycsTracker::GetElapsedTime() {
  // Refusing before the timer is touched keeps the placement: if the client is not initialized
  // yet, this returns 0 and the time can still be read later.
  if (!CheckInitiallization() || currentRewardedVideoPlacement.empty()) return 0;
  const std::int64_t elapsed =
      engine::GameAnalytics::Instance().StopTimer(currentRewardedVideoPlacement);
  currentRewardedVideoPlacement.clear();
  return elapsed;
}

// Holds the timer while the application is paused, so that time away from the game does not count
// towards the placement.
void GameAnalitycsTracker::OnApplicationPause(bool paused) {
  if (currentRewardedVideoPlacement.empty()) return;
  engine::GameAnalytics& client = engine::GameAnalytics::Instance();
  if (paused)
    client.PauseTimer(currentRewardedVideoPlacement);
  else
    client.ResumeTimer(currentRewardedVideoPlacement);
}

void GameAnalitycsTracker::Reflect(engine::TypeBuilder<GameAnalitycsTracker>& type) {
  type.Field("manualInitialization", &GameAnalitycsTracker::manualInitialization)
      .Method("InitializeGameAnalitycs", &GameAnalitycsTracker::InitializeGameAnalitycs)
      .Method("StartTrakingTime", &GameAnalitycsTracker::StartTrakingTime);
}

namespace {
const engine::ComponentRegistration<GameAnalitycsTracker> registration{"GameAnalitycsTracker"};
}

}  // namespace game
