#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsChannel.h"
#include "engine/analytics/EventProperties.h"
#include "engine/core/EngineService.h"

namespace engine {

// The product-analytics client: one per engine, reached through Instance(). Events and user
// property changes are appended to a durable queue on the game thread, in the service's HTTP V2
// event shape, and delivered by a thread of their own to the address of the setting
// "analytics_url" (the service's own endpoint when only the player's key "analytics_key" is
// set); with no address they stay queued. Every method is for the game thread and returns at once.
class ProductAnalytics final : public EngineService {
 public:
  static constexpr std::string_view kSessionStartEvent = "[client] session start";
  static constexpr std::string_view kSessionEndEvent = "[client] session end";
  // The service's own name for an event that only changes user properties.
  static constexpr std::string_view kUserPropertyEvent = "$identify";

  ProductAnalytics();
  // Ends the session, then delivers what it can within the shutdown grace.
  ~ProductAnalytics() override;

  static ProductAnalytics& Instance();
  // The address the player program configured, or the service's endpoint when the player gave
  // a key of their own; empty when neither.
  static std::string ConfiguredServerUrl();

  void SetServerUrl(std::string url);
  // Diagnostic lines about deliveries and failed attempts. Refusals and lost events are
  // reported either way.
  void SetLogging(bool enabled);
  // The client's own session start and end events.
  void SetAutomaticSessionEvents(bool enabled);
  // Empty on success, else why it failed. The setting "analytics_key", when present, is used
  // instead of `projectKey`. The first success starts the session; a later call only replaces
  // the key.
  std::string Initialize(std::string_view projectKey);
  bool initialized() const { return initialized_; }

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, const EventProperties& properties);

  void SetUserProperty(std::string_view name, std::string_view value);
  // Only when the user has no value for it yet (the server decides).
  void SetOnceUserProperty(std::string_view name, std::string_view value);
  void UnsetUserProperty(std::string_view name);
  void AddUserProperty(std::string_view name, std::string_view value);
  void AppendUserProperty(std::string_view name, std::string_view value);

  // The game reports the start of each session itself, and more than one of its trackers may
  // be about to: true for the first to ask in a session, false for every later one, so that the
  // service counts each session once.
  bool TakeSessionReport() { return !std::exchange(sessionReported_, true); }

  // Milliseconds since the epoch when the session started; 0 before Initialize.
  std::int64_t sessionId() const { return sessionId_; }
  // The install's identity, made on the first run and kept in the queue's file.
  const std::string& deviceId() const { return channel_.deviceId(); }

  // An opted-out user is not tracked: nothing is queued until tracking resumes. The choice is
  // kept for the next runs.
  void SetOptOut(bool optedOut);
  bool optedOut() const { return optedOut_; }

  DeliveryStats deliveryStats() const { return channel_.stats(); }
  std::size_t queuedEvents() const { return channel_.queued(); }

  void OnPhase(FramePhase phase) override;

 private:
  void Queue(std::string_view method, std::string_view name, nlohmann::json event);
  void ChangeUserProperty(std::string_view method, std::string_view operation,
                          std::string_view name, std::string_view value);

  AnalyticsChannel channel_;
  bool automaticSessionEvents_ = false;
  bool initialized_ = false;
  bool optedOut_ = false;
  bool sessionReported_ = false;
  std::int64_t sessionId_ = 0;
};

// File name inside the data directory.
inline constexpr const char* kProductAnalyticsQueueFile = "analytics.db";

}  // namespace engine
