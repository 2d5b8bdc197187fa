#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

// A service's published rules for one event, given with the JSON text it would be sent as:
// empty when the service would take the event, else the rule the event breaks.
using EventRules = std::function<std::string(const nlohmann::json& event, std::string_view text)>;

struct ChannelOptions {
  std::filesystem::path queueFile;
  std::string url;  // empty: events stay queued
  std::unique_ptr<WireFormat> format;
  EventRules rules;  // none: every event is queued
  DeliveryOptions delivery;
};

// Where an analytics client's events go: each finished event is held to the service's rules,
// then appended to the client's durable queue and delivered by the queue's own thread in the
// service's wire format. An event the service would refuse is never queued: it gets one error
// line with the rule it breaks and is counted with the events the servers refused.
class AnalyticsChannel {
 public:
  explicit AnalyticsChannel(ChannelOptions options);
  // Gives the delivery thread its shutdown grace, then writes its last log lines.
  ~AnalyticsChannel();
  AnalyticsChannel(const AnalyticsChannel&) = delete;
  AnalyticsChannel& operator=(const AnalyticsChannel&) = delete;

  // The options for a client of the running engine: its queue file in the data directory, and
  // the delivery timings the player program may set (setting::analyticsRetryMin and the
  // others beside it).
  static ChannelOptions FromSettings(std::string_view queueFileName, std::string url,
                                     std::string service, std::unique_ptr<WireFormat> format,
                                     EventRules rules);

  // Game thread. True once the event is durable; false when the service would refuse it or the
  // queue could not keep it.
  bool Enqueue(const nlohmann::json& event);

  void SetUrl(std::string url);
  const std::string& url() const { return url_; }
  // Why the address cannot be used; empty when it can (or when there is none).
  std::string AddressProblem() const;
  // Sent with every batch; never written to disk or to the log.
  void SetKey(std::string key);
  // Signs every body for services that want it; never sent, written to disk or logged.
  void SetSecret(std::string secret);
  void SetVerbose(bool verbose);
  // The device every later event is reported from.
  void UseDeviceId(std::string deviceId) { deviceId_ = std::move(deviceId); }
  // Game thread: small named values kept in the queue's file; empty when absent.
  std::string ReadMeta(std::string_view key) { return queue_.ReadMeta(key); }
  void WriteMeta(std::string_view key, std::string_view value) { queue_.WriteMeta(key, value); }
  // Game thread, once a frame: writes the delivery thread's log lines and hands it the
  // game's clock.
  void EndOfFrame();

  DeliveryStats stats() const { return worker_->stats(); }
  std::size_t queued() const { return queue_.size(); }
  const std::string& deviceId() const { return deviceId_; }

 private:
  std::string service_;
  EventRules rules_;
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
