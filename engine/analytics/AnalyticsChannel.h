#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/analytics/DeliveryWorker.h"
#include "engine/analytics/EventQueue.h"
#include "engine/analytics/LogRelay.h"
#include "engine/core/Settings.h"

namespace engine {

struct ChannelOptions {
  std::filesystem::path queueFile;
  std::string url;  // empty: events stay queued
  DeliveryOptions delivery;
};

// Where an analytics client's events go: every event gets its envelope (a unique insert id made
// once, so a retried batch repeats it; the time; the session and the device), is appended to
// the client's durable queue, and is delivered by the queue's own thread.
class AnalyticsChannel {
 public:
  explicit AnalyticsChannel(ChannelOptions options);
  // Gives the delivery thread its shutdown grace, then writes its last log lines.
  ~AnalyticsChannel();
  AnalyticsChannel(const AnalyticsChannel&) = delete;
  AnalyticsChannel& operator=(const AnalyticsChannel&) = delete;

  // The options for a client of the running engine: its queue file in the data directory, the
  // address from the setting `urlSetting`, and the delivery timings the player program may set
  // ("analytics_retry_min_ms", "analytics_retry_max_ms", "analytics_timeout_ms",
  // "analytics_shutdown_ms").
  static ChannelOptions FromSettings(std::string_view queueFileName, std::string_view urlSetting,
                                     std::string service, std::string keyField);

  // Game thread. True once the event is durable.
  bool Enqueue(nlohmann::json event, std::int64_t sessionId);

  void SetUrl(std::string url);
  const std::string& url() const { return url_; }
  // Why the address cannot be used; empty when it can (or when there is none).
  std::string AddressProblem() const;
  // Sent with every batch; never written to disk or to the log.
  void SetKey(std::string key);
  void SetVerbose(bool verbose);
  // The device every later event is reported from.
  void UseDeviceId(std::string deviceId) { deviceId_ = std::move(deviceId); }
  // Game thread: small named values kept in the queue's file; empty when absent.
  std::string ReadMeta(std::string_view key) { return queue_.ReadMeta(key); }
  void WriteMeta(std::string_view key, std::string_view value) { queue_.WriteMeta(key, value); }
  // Game thread: writes the delivery thread's log lines.
  void FlushLog() { relay_.Flush(); }

  DeliveryStats stats() const { return worker_->stats(); }
  std::size_t queued() const { return queue_.size(); }
  const std::string& deviceId() const { return deviceId_; }

 private:
  LogRelay relay_;
  EventQueue queue_;
  std::string deviceId_;
  std::string url_;
  std::unique_ptr<DeliveryWorker> worker_;
};

// "<SERVICE> ERROR -> <method> -> <detail>".
void LogClientError(std::string_view service, std::string_view method, std::string_view detail);

std::int64_t MillisecondsSinceEpoch();

}  // namespace engine
