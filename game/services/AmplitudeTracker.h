#pragma once

#include <cstdint>
#include <string>

#include "engine/analytics/EventProperties.h"
#include "game/flow/Singleton.h"

namespace engine {
class ProductAnalytics;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// The game's door to product analytics: initialises the shared client, reports every session
// with the counter kept in the save store (unless another tracker has reported the session to
// the client already), and is the one way the game sends an event. It lives for the whole run.
class AmplitudeTracker : public Singleton<AmplitudeTracker> {
 public:
  enum class UserPropertyType : std::int32_t {
    Set = 0,
    SetOnce = 1,
    Unset = 2,
    Add = 3,
    Append = 4
  };

  struct SessionData {
    std::int64_t sessionID = 0;
    std::string deviceID;
  };

  std::string APIKey = "Enter amplitude API key here";
  bool manualInitialization = false;
  engine::ProductAnalytics* amplitude = nullptr;

  bool Initialized() const { return initialized_; }

  void Awake() override;

  void InitializeAmplitude();
  void LogCustomEvent(const std::string& eventName);
  void LogCustomEvent(const std::string& eventName, const engine::EventProperties& properties);
  // `levelType` names the property that carries `levelIndex`.
  void LogLevelEvents(const std::string& eventName, std::int32_t levelIndex,
                      const std::string& levelType);
  void SetCustomUserProperties(UserPropertyType type, const std::string& propertieName,
                               const std::string& propertieValue);
  SessionData GetSessionData();
  // True stops tracking this user, false resumes it.
  void ChangeAmplitudeLoggingState(bool state);

  static void Reflect(engine::TypeBuilder<AmplitudeTracker>& type);

 private:
  void Initialized(bool value) { initialized_ = value; }
  void SessionFirst();
  void SessionStart();
  // The counter before it is advanced; it counts every session, reported here or not.
  int CountSession();
  bool CheckInitiallization();

  bool initialized_ = false;
};

}  // namespace game
