/*
 * Starts the shared analytics client, reports the session, and guards later events and user
 * properties behind one initialised flag. Awake starts it unless manualInitialization is set; then
 * InitializeAmplitude has to be called before anything can be sent. Calls that come too early, or
 * after a failed start, log an error through CheckInitiallization and are dropped. The session
 * counter lives in the save store.
 */
#include "game/services/AmplitudeTracker.h"

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"

namespace game {

void AmplitudeTracker::Awake() {
  if (!manualInitialization) InitializeAmplitude();
  engine::DontDestroyOnLoad(gameObject());
}

void AmplitudeTracker::InitializeAmplitude() {
  amplitude = &engine::ProductAnalytics::Instance();
  amplitude->SetLogging(true);
  amplitude->SetAutomaticSessionEvents(true);
  // Initialize answers with an error text, empty on success. A failed start returns before
  // TakeSessionReport, so the session is neither claimed nor counted here.
  if (const std::string error = amplitude->Initialize(APIKey); !error.empty()) {
    engine::Log::Error("AMPLITUDE ERROR -> InitializeAmplitude() -> " + error);
    Initialized(false);
    return;
  }
  // Must precede the session events below: they go through LogCustomEvent, which refuses to send
  // while the flag is false.
  Initialized(true);
  // The event catalogue of the boot scene reports sessions to the same client: whichever
  // starts first reports this one, and the service sees it once.
  if (!amplitude->TakeSessionReport()) {
    CountSession();
    return;
  }
  // Tests the counter for 0, so it has to run before SessionStart raises it.
  SessionFirst();
  SessionStart();
}

void AmplitudeTracker::SessionFirst() {
  if (engine::CurrentSaveStore().LoadInt(Saves::SESSION_COUNT_SAVEKEY, 0) == 0)
    LogCustomEvent("session_first");
}

void AmplitudeTracker::SessionStart() {
  engine::EventProperties properties;
  properties["session_count"] = CountSession();
  properties["custom_id"] = engine::DeviceUniqueIdentifier();
  LogCustomEvent("session_start", properties);
}

int AmplitudeTracker::CountSession() {
  engine::SaveStore& store = engine::CurrentSaveStore();
  // Returns the old value and stores one more: a new save returns 0 and keeps 1.
  const int sessions = store.LoadInt(Saves::SESSION_COUNT_SAVEKEY, 0);
  store.SaveInt(Saves::SESSION_COUNT_SAVEKEY, sessions + 1);
  return sessions;
}

bool AmplitudeTracker::CheckInitiallization() {
  if (Initialized()) return true;
  engine::Log::Error("AMPLITUDE ERROR -> AMPLITUDE IS NOT INITIALIZED");
  return false;
}

void AmplitudeTracker::LogCustomEvent(const std::string& eventName) {
  if (CheckInitiallization()) amplitude->LogEvent(eventName);
}

void AmplitudeTracker::LogCustomEvent(const std::string& eventName,
                                      const engine::EventProperties& properties) {
  if (CheckInitiallization()) amplitude->LogEvent(eventName, properties);
}

void AmplitudeTracker::LogLevelEvents(const std::string& eventName, std::int32_t levelIndex,
                                      const std::string& levelType) {
  // The property key is chosen by the caller: levelType "level" with levelIndex 4 sends {"level":
  // 4}. Checking here first means an early call logs its error once and never reaches the second
  // check.
  if (CheckInitiallization()) LogCustomEvent(eventName, {{levelType, levelIndex}});
}

void AmplitudeTracker::SetCustomUserProperties(UserPropertyType type,
                                               const std::string& propertieName,
                                               const std::string& propertieValue) {
  if (!CheckInitiallization()) return;
  // Unset needs no value, so it is answered before the test for an empty one, which would
  // otherwise reject it.
  if (type == UserPropertyType::Unset) {
    amplitude->UnsetUserProperty(propertieName);
    return;
  }
  if (propertieValue.empty()) {
    engine::Log::Error(
        "AMPLITUDE ERROR -> SetCustomUserProperties() -> The propertieValue atribute can't be "
        "empty!");
    return;
  }
  // There is no default case: a number outside 0 to 4 cast to the enum matches nothing and reaches
  // the error after the switch.
  switch (type) {
    case UserPropertyType::Set:
      amplitude->SetUserProperty(propertieName, propertieValue);
      return;
    case UserPropertyType::SetOnce:
      amplitude->SetOnceUserProperty(propertieName, propertieValue);
      return;
    case UserPropertyType::Add:
      amplitude->AddUserProperty(propertieName, propertieValue);
      return;
    case UserPropertyType::Append:
      amplitude->AppendUserProperty(propertieName, propertieValue);
      return;
    case UserPropertyType::Unset:  // answered above
      break;
  }
  engine::Log::Error(
      "AMPLITUDE ERROR -> SetCustomUserProperties() -> The type of UserPropertyType is not "
      "specified");
}

AmplitudeTracker::SessionData AmplitudeTracker::GetSessionData() {
  // Before initialisation the caller gets session 0 and an empty device id.
  if (!CheckInitiallization()) return {};
  return {amplitude->sessionId(), amplitude->deviceId()};
}

void AmplitudeTracker::ChangeAmplitudeLoggingState(bool state) {
  // Despite the method's name, this does not touch the client's SetLogging switch; `state` is
  // passed on as the opt-out flag.
  if (CheckInitiallization()) amplitude->SetOptOut(state);
}

void AmplitudeTracker::Reflect(engine::TypeBuilder<AmplitudeTracker>& type) {
  type.Field("APIKey", &AmplitudeTracker::APIKey)
      .Field("manualInitialization", &AmplitudeTracker::manualInitialization)
      .Method("InitializeAmplitude", &AmplitudeTracker::InitializeAmplitude)
      .Method("ChangeAmplitudeLoggingState", &AmplitudeTracker::ChangeAmplitudeLoggingState);
}

namespace {
const engine::ComponentRegistration<AmplitudeTracker> registration{"AmplitudeTracker"};
}

}  // namespace game
