#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsChannel.h"
#include "engine/analytics/KeyedTimers.h"
#include "engine/core/EngineService.h"

namespace engine {

enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class AdError {
  Undefined,
  Unknown,
  Offline,
  NoFill,
  InternalError,
  InvalidRequest,
  UnableToPrecache
};

// The game-analytics client: one per engine, reached through Instance(). It takes its address
// and game key from the settings "game_analytics_url" and "game_analytics_key"; without either
// its events stay queued. Events travel like the product-analytics ones: a durable queue on the
// game thread, delivery on a thread of their own.
class GameAnalytics final : public EngineService {
 public:
  GameAnalytics();
  ~GameAnalytics() override = default;

  static GameAnalytics& Instance();

  // Empty on success, else why it failed.
  std::string Initialize();
  bool initialized() const { return initialized_; }

  void NewBusinessEvent(std::string_view currency, std::int32_t amount, std::string_view itemType,
                        std::string_view itemId, std::string_view cartType);
  void NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                  std::string_view placement);
  void NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                  std::string_view placement, AdError noAdReason);
  void NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                  std::string_view placement, std::int64_t durationMilliseconds);

  // Keyed timers, usable before Initialize.
  const KeyedTimers& timers() const { return timers_; }
  void StartTimer(std::string_view key) { timers_.Start(key); }
  std::int64_t StopTimer(std::string_view key) { return timers_.Stop(key); }
  void PauseTimer(std::string_view key) { timers_.Pause(key); }
  void ResumeTimer(std::string_view key) { timers_.Resume(key); }

  DeliveryStats deliveryStats() const { return channel_.stats(); }
  std::size_t queuedEvents() const { return channel_.queued(); }

  void OnPhase(FramePhase phase) override;

 private:
  static nlohmann::json AdEvent(AdAction action, AdType type, std::string_view sdkName,
                                std::string_view placement);
  void Queue(std::string_view method, nlohmann::json event);

  AnalyticsChannel channel_;
  KeyedTimers timers_;
  bool initialized_ = false;
  std::int64_t sessionId_ = 0;
};

// File name inside the data directory.
inline constexpr const char* kGameAnalyticsQueueFile = "game_analytics.db";

}  // namespace engine
