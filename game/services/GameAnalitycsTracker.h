#pragma once

#include <cstdint>
#include <string>

#include "engine/analytics/GameAnalytics.h"
#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The game's door to game analytics: business and ad events, and the running time of one
// rewarded-video placement at a time. It lives for the whole run.
class GameAnalitycsTracker : public engine::Behaviour {
 public:
  struct BusinessEventProperties {
    BusinessEventProperties(std::string currency, std::int32_t amount, std::string itemType,
                            std::string itemId, std::string cartType);

    std::string currency;
    std::int32_t amount;
    std::string itemType;
    std::string itemId;
    std::string cartType;
  };

  struct AdEventProperties {
    AdEventProperties(engine::AdAction adAction, engine::AdType adType, std::string adSdkName,
                      std::string adPlacement, bool isError, engine::AdError noAdReason);

    engine::AdAction adAction;
    engine::AdType adType;
    std::string adSdkName;
    std::string adPlacement;
    bool isError;
    engine::AdError noAdReason;
  };

  bool Initialized() const { return initialized_; }
  bool manualInitialization = false;

  // Only the first enable starts the tracker up.
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

  void InitializeGameAnalitycs();
  void SendBusinessEvent(BusinessEventProperties eventProperties);
  void SendAdEvent(AdEventProperties eventProperties);
  // Reports the time of the placement being timed, whatever placement the event names.
  void SendAdEventWithTimeTracking(AdEventProperties eventProperties);
  // Works before initialisation; a placement already being timed is dropped.
  void StartTrakingTime(std::string rewardedVideoPlacement);
  // Milliseconds of the timed placement, which is then no longer timed; 0 when there is none.
  std::int64_t GetElapsedTime();

  static void Reflect(engine::TypeBuilder<GameAnalitycsTracker>& type);

 private:
  void Initialized(bool value) { initialized_ = value; }
  bool CheckInitiallization();

  bool initialized_ = false;
  std::string currentRewardedVideoPlacement;
  bool enabledBefore_ = false;
};

}  // namespace game
