/*
 * Turns the game's calls into complete event objects and hands them to the channel. Logging and
 * user property calls all end in Queue, which refuses them before Initialize, drops them for an
 * opted-out user, and otherwise adds the identity, session and device fields. The device id and
 * the opt-out choice are kept in the channel's meta values and read back by the constructor.
 * Automatic session events have to be switched on before the first successful Initialize, or no
 * session start is queued.
 */
#include "engine/analytics/ProductAnalytics.h"

#include "engine/analytics/DeviceDescription.h"
#include "engine/analytics/ProductAnalyticsFormat.h"
#include "engine/analytics/ProductAnalyticsRules.h"
#include "engine/analytics/RandomId.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr std::string_view kService = "PRODUCT ANALYTICS";
// The project key is a credential: the player's settings may supply it instead of the scene.
// The service's documented batch endpoint, for a player who gives a key but no address.
constexpr std::string_view kDefaultUrl = "https://api2.amplitude.com/2/httpapi";
constexpr std::string_view kDeviceIdMeta = "device_id";
constexpr std::string_view kOptOutMeta = "opted_out";

}  // namespace

// The opt-out choice is read through channel_, so channel_ must stay declared before optedOut_ in
// the class.
ProductAnalytics::ProductAnalytics()
    : EngineService({FramePhase::EndOfFrame}, ServiceOrder::ProductAnalytics),
      channel_(AnalyticsChannel::FromSettings(
          kProductAnalyticsQueueFile, ConfiguredServerUrl(), std::string(kService),
          std::make_unique<ProductAnalyticsFormat>(), ProductAnalyticsRuleBroken)),
      optedOut_(channel_.ReadMeta(kOptOutMeta) == "1") {
  std::string deviceId = channel_.ReadMeta(kDeviceIdMeta);
  if (deviceId.empty()) {
    // Written back at once, so the next run reads this id instead of making another.
    deviceId = NewRandomId();
    channel_.WriteMeta(kDeviceIdMeta, deviceId);
  }
  channel_.UseDeviceId(std::move(deviceId));
}

ProductAnalytics::~ProductAnalytics() {
  // This body runs before channel_ is destroyed, so the end event can still be queued.
  if (initialized_ && automaticSessionEvents_) Queue("~ProductAnalytics()", kSessionEndEvent, {});
}

ProductAnalytics& ProductAnalytics::Instance() {
  return Engine::Current().Service<ProductAnalytics>();
}

std::string ProductAnalytics::ConfiguredServerUrl() {
  if (std::optional<std::string> url = FindSetting(setting::analyticsUrl)) return std::move(*url);
  // A scene's key is for development: only the player's own key goes to the real service.
  return FindSetting(setting::analyticsKey) ? std::string(kDefaultUrl) : std::string();
}

void ProductAnalytics::SetServerUrl(std::string url) {
  channel_.SetUrl(std::move(url));
}

void ProductAnalytics::SetLogging(bool enabled) {
  channel_.SetVerbose(enabled);
}

void ProductAnalytics::SetAutomaticSessionEvents(bool enabled) {
  automaticSessionEvents_ = enabled;
}

std::string ProductAnalytics::Initialize(std::string_view projectKey) {
  std::string key = FindSetting(setting::analyticsKey).value_or(std::string(projectKey));
  if (key.empty()) return "the project key is empty";
  // Both refusals come before the key or the session is touched, so a failed call can simply be
  // repeated.
  if (std::string problem = channel_.AddressProblem(); !problem.empty()) return problem;
  channel_.SetKey(std::move(key));
  // A repeated call has replaced the key by now and must not start a second session.
  if (initialized_) return {};
  initialized_ = true;
  // Queue refuses events until initialized_ is set and stamps each with sessionId_, so both are
  // assigned before the start event.
  sessionId_ = MillisecondsSinceEpoch();
  if (automaticSessionEvents_) Queue("Initialize()", kSessionStartEvent, {});
  return {};
}

void ProductAnalytics::LogEvent(std::string_view name) {
  Queue("LogEvent()", name, nlohmann::json::object());
}

void ProductAnalytics::LogEvent(std::string_view name, const EventProperties& properties) {
  Queue("LogEvent()", name, {{"event_properties", ToJson(properties)}});
}

void ProductAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  ChangeUserProperty("SetUserProperty()", "$set", name, value);
}

void ProductAnalytics::SetOnceUserProperty(std::string_view name, std::string_view value) {
  ChangeUserProperty("SetOnceUserProperty()", "$setOnce", name, value);
}

void ProductAnalytics::UnsetUserProperty(std::string_view name) {
  // The service ignores the value of an unset; "-" is what it documents.
  ChangeUserProperty("UnsetUserProperty()", "$unset", name, "-");
}

void ProductAnalytics::AddUserProperty(std::string_view name, std::string_view value) {
  ChangeUserProperty("AddUserProperty()", "$add", name, value);
}

void ProductAnalytics::AppendUserProperty(std::string_view name, std::string_view value) {
  ChangeUserProperty("AppendUserProperty()", "$append", name, value);
}

void ProductAnalytics::SetOptOut(bool optedOut) {
  // The field takes effect for the next Queue call, the meta value for the next run. Events
  // already queued are not removed here.
  optedOut_ = optedOut;
  channel_.WriteMeta(kOptOutMeta, optedOut ? "1" : "0");
}

void ProductAnalytics::OnPhase(FramePhase /*phase*/) {
  channel_.EndOfFrame();
}

void ProductAnalytics::ChangeUserProperty(std::string_view method, std::string_view operation,
                                          std::string_view name, std::string_view value) {
  nlohmann::json change = nlohmann::json::object();
  change[std::string(name)] = value;
  // Setting "color" to "red" gives {"user_properties": {"$set": {"color": "red"}}}.
  Queue(method, kUserPropertyEvent, {{"user_properties", {{operation, std::move(change)}}}});
}

void ProductAnalytics::Queue(std::string_view method, std::string_view name, nlohmann::json event) {
  // Reported before the opt-out is looked at, so a missing Initialize shows up for an opted-out
  // user too.
  if (!initialized_) {
    LogClientError(kService, method, "the client is not initialised");
    return;
  }
  if (optedOut_) return;
  const DeviceDescription& device = ThisDevice();
  // Session events arrive here as null JSON, which becomes an object at this first key. Fields set
  // from here on overwrite any of the same name in `event`.
  event["event_type"] = name;
  event["device_id"] = channel_.deviceId();
  event["time"] = MillisecondsSinceEpoch();
  event["session_id"] = sessionId_;
  // Made once, here: a batch sent again repeats it and the service keeps one copy.
  event["insert_id"] = NewRandomId();
  event["platform"] = device.platform;
  event["os_name"] = device.osName;
  event["os_version"] = device.osVersion;
  event["app_version"] = device.appVersion;
  channel_.Enqueue(event);
}

}  // namespace engine
