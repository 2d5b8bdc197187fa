/*
 * Connects the game thread to one service's event queue and delivery thread. Enqueue checks an
 * event, stores it and wakes the worker, which sends from the queue on its own thread. The
 * worker's log lines come back through the relay, which the game thread empties in EndOfFrame and
 * once more on destruction.
 */
#include "engine/analytics/AnalyticsChannel.h"

#include <chrono>

#include "engine/analytics/EventProperties.h"
#include "engine/analytics/ShutdownDeadline.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A setting that is absent leaves the default in target.
void ReadMilliseconds(SettingKey<std::chrono::milliseconds> key,
                      std::chrono::milliseconds& target) {
  if (const std::optional<std::chrono::milliseconds> value = FindSetting(key)) target = *value;
}

}  // namespace

// Members are built in the order the header declares them: the relay and the queue come before the
// worker, whose thread uses both at once. The worker also comes last because it takes
// options.delivery away, after the service name has been read from it.
AnalyticsChannel::AnalyticsChannel(ChannelOptions options)
    : service_(options.delivery.service),
      rules_(std::move(options.rules)),
      queue_(options.queueFile, options.delivery.service, relay_),
      url_(std::move(options.url)),
      worker_(std::make_unique<DeliveryWorker>(queue_, relay_, std::move(options.format),
                                               std::move(options.delivery))) {
  worker_->SetUrl(url_);
}

AnalyticsChannel::~AnalyticsChannel() {
  // Destroying the worker joins its thread, so the flush after it catches every line that thread
  // posted.
  worker_.reset();
  relay_.Flush();
}

ChannelOptions AnalyticsChannel::FromSettings(std::string_view queueFileName, std::string url,
                                              std::string service,
                                              std::unique_ptr<WireFormat> format,
                                              EventRules rules) {
  ChannelOptions options;
  options.queueFile = Engine::Current().config().dataDir / queueFileName;
  options.url = std::move(url);
  options.format = std::move(format);
  options.rules = std::move(rules);
  options.delivery.service = std::move(service);
  ReadMilliseconds(setting::analyticsRetryMin, options.delivery.retryMin);
  ReadMilliseconds(setting::analyticsRetryMax, options.delivery.retryMax);
  ReadMilliseconds(setting::analyticsTimeout, options.delivery.requestTimeout);
  ReadMilliseconds(setting::analyticsShutdown, options.delivery.shutdownGrace);
  options.delivery.shutdown = RunShutdown::Deadline();
  return options;
}

bool AnalyticsChannel::Enqueue(const nlohmann::json& event) {
  // The rules judge the same text that is stored, so size limits apply to what is really queued.
  const std::string text = DumpJson(event);
  if (const std::string broken = rules_ ? rules_(event, text) : std::string(); !broken.empty()) {
    // Sent, it would only be refused, and a refusal can cost the valid events beside it.
    Log::Error(service_ + " ERROR -> the service would refuse the event " + text + " (" + broken +
               "); it is not sent");
    queue_.CountUnsent(1);
    return false;
  }
  // The worker is woken only once the event is in the queue, or it could look too early and go
  // back to sleep.
  if (!queue_.Append(text)) return false;
  worker_->Notify();
  return true;
}

void AnalyticsChannel::SetUrl(std::string url) {
  url_ = url;
  worker_->SetUrl(std::move(url));
}

void AnalyticsChannel::SetKey(std::string key) {
  worker_->SetKey(std::move(key));
}

void AnalyticsChannel::SetSecret(std::string secret) {
  worker_->SetSecret(std::move(secret));
}

void AnalyticsChannel::EndOfFrame() {
  relay_.Flush();
  // Game time is in seconds, so 2.5 becomes 2500 ms. Retries are timed by this clock.
  worker_->Tick(std::chrono::milliseconds(
      static_cast<std::int64_t>(Engine::Current().time().unscaledTime * 1000.0)));
}

void AnalyticsChannel::SetVerbose(bool verbose) {
  worker_->SetVerbose(verbose);
}

std::string AnalyticsChannel::AddressProblem() const {
  if (url_.empty() || url_.starts_with("http://") || url_.starts_with("https://")) return {};
  return "the server address is not an http:// or https:// address";
}

void LogClientError(std::string_view service, std::string_view method, std::string_view detail) {
  Log::Error(std::string(service) + " ERROR -> " + std::string(method) + " -> " +
             std::string(detail));
}

std::int64_t MillisecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace engine
