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

// The game-analytics client: one per engine, reached through Instance(). It takes its game key
// and secret key from the settings "game_analytics_key" and "game_analytics_secret", and its
// address from "game_analytics_url" (the service's collector when only the keys are set);
// without them its events stay queued. Events travel like the product-analytics ones: a durable
// queue on the game thread, in the service's event shape with its default annotations, and
// delivery on a thread of their own.
class GameAnalytics final : public EngineService {
 public:
  GameAnalytics();
  // Ends the session, then delivers what it can within the shutdown grace.
  ~GameAnalytics() override;

  static GameAnalytics& Instance();

  // Empty on success, else why it failed. The first success starts the session.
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

  // The session's id (a UUID) and its number among this install's sessions, from 1.
  const std::string& sessionId() const { return sessionId_; }
  std::int64_t sessionNumber() const { return sessionNumber_; }

  void OnPhase(FramePhase phase) override;

 private:
  static nlohmann::json AdEvent(AdAction action, AdType type, std::string_view sdkName,
                                std::string_view placement);
  // The value after the one of a counter kept in the queue's file, and keeping it there.
  std::int64_t NextCount(std::string_view counter);
  void KeepCount(std::string_view counter, std::int64_t value);
  // False, with an error line, before Initialize.
  bool Ready(std::string_view method) const;
  // True once the event is queued; false when the client is down or the service would refuse it.
  bool Queue(std::string_view method, nlohmann::json event);

  AnalyticsChannel channel_;
  KeyedTimers timers_;
  bool initialized_ = false;
  std::string sessionId_;
  std::int64_t sessionNumber_ = 0;
  std::int64_t sessionStartedAt_ = 0;  // milliseconds since the epoch
};

// File name inside the data directory.
inline constexpr const char* kGameAnalyticsQueueFile = "game_analytics.db";

}  // namespace engine
