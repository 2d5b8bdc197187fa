/*
 * Turns the game's calls into events in the service's shape and puts them on a durable channel.
 * The event methods build the fields of a category and pass them to Queue, which adds the shared
 * annotations and hands the result to the channel. Initialize has to succeed first, because it
 * sets the session values that Queue and the destructor read. The session and transaction counters
 * are kept as text in the queue's file, so a later run counts on from them.
 */
#include "engine/analytics/GameAnalytics.h"

#include <array>
#include <charconv>

#include "engine/analytics/DeviceDescription.h"
#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/EventProperties.h"
#include "engine/analytics/GameAnalyticsFormat.h"
#include "engine/analytics/GameAnalyticsRules.h"
#include "engine/analytics/RandomId.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr std::string_view kService = "GAME ANALYTICS";
// The service's documented collector.
constexpr std::string_view kDefaultUrl = "https://api.gameanalytics.com";
// GameAnalyticsRuleBroken accepts exactly this text, so the two have to change together.
constexpr std::string_view kSdkVersion = "rest api v2";
constexpr std::string_view kSessionCounter = "session_num";
constexpr std::string_view kTransactionCounter = "transaction_num";

// In the order of AdAction, because NameOf uses the enumerator's value as the index: FailedShow is
// 3 and reads "failed_show". The two tables below follow AdType and AdError in the same way.
constexpr std::array<std::string_view, 7> kActionNames = {
    "undefined", "clicked", "show", "failed_show", "reward_received", "request", "loaded"};
constexpr std::array<std::string_view, 7> kTypeNames = {
    "undefined", "video", "rewarded_video", "playable", "interstitial", "offer_wall", "banner"};
constexpr std::array<std::string_view, 7> kErrorNames = {
    "undefined",      "unknown",         "offline",           "no_fill",
    "internal_error", "invalid_request", "unable_to_precache"};

// A value outside the enumeration reads as its "undefined".
template <typename Enum, std::size_t N>
std::string_view NameOf(Enum value, const std::array<std::string_view, N>& names) {
  // The cast turns a negative value into a huge index, so the one comparison below covers both
  // ends of the range.
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : names[0];
}

// An address in the settings wins even without a key; a key alone selects the default collector,
// and with neither the result is empty.
std::string ConfiguredUrl() {
  if (std::optional<std::string> url = FindSetting(setting::gameAnalyticsUrl))
    return std::move(*url);
  return FindSetting(setting::gameAnalyticsKey) ? std::string(kDefaultUrl) : std::string();
}

// "linux 6.1.0": the service wants the platform's name in front of the version.
std::string OsVersion() {
  const DeviceDescription& device = ThisDevice();
  return device.osName + " " + device.osVersion;
}

// Built once, in the constructor, and posted by GameAnalyticsFormat::Open ahead of the events.
std::string InitBody() {
  return DumpJson({{"platform", ThisDevice().osName},
                   {"os_version", OsVersion()},
                   {"sdk_version", kSdkVersion}});
}

}  // namespace

GameAnalytics::GameAnalytics()
    : EngineService({FramePhase::EndOfFrame}, ServiceOrder::GameAnalytics),
      channel_(AnalyticsChannel::FromSettings(
          kGameAnalyticsQueueFile, ConfiguredUrl(), std::string(kService),
          std::make_unique<GameAnalyticsFormat>(InitBody()), GameAnalyticsRuleBroken)) {
  // Set before an event can be queued, because Queue stamps this id on each one as "user_id" and
  // the rules refuse an empty one.
  channel_.UseDeviceId(DeviceUniqueIdentifier());
}

GameAnalytics::~GameAnalytics() {
  if (!initialized_) return;
  // Integer division drops the part of a second: 61,900 milliseconds are sent as 61. The channel
  // is a member, so it still exists while this body runs and can take the event.
  Queue("~GameAnalytics()", {{"category", "session_end"},
                             {"length", (MillisecondsSinceEpoch() - sessionStartedAt_) / 1000}});
}

GameAnalytics& GameAnalytics::Instance() {
  return Engine::Current().Service<GameAnalytics>();
}

std::string GameAnalytics::Initialize() {
  // Returns before anything has changed, so Initialize can be called again later.
  if (std::string problem = channel_.AddressProblem(); !problem.empty()) return problem;
  if (std::optional<std::string> key = FindSetting(setting::gameAnalyticsKey))
    channel_.SetKey(std::move(*key));
  if (std::optional<std::string> secret = FindSetting(setting::gameAnalyticsSecret))
    channel_.SetSecret(std::move(*secret));
  // The key and secret above are read again on each call that gets this far, so a repeated call
  // can hand over new ones without opening a second session.
  if (initialized_) return {};
  // Has to come before Queue below, which refuses events while this is false.
  initialized_ = true;
  sessionId_ = NewRandomUuid();
  sessionNumber_ = NextCount(kSessionCounter);
  // Stored whether or not the "user" event is taken, unlike the transaction number, which waits
  // for its event to be queued.
  KeepCount(kSessionCounter, sessionNumber_);
  sessionStartedAt_ = MillisecondsSinceEpoch();
  Queue("Initialize()", {{"category", "user"}});
  return {};
}

void GameAnalytics::NewBusinessEvent(std::string_view currency, std::int32_t amount,
                                     std::string_view itemType, std::string_view itemId,
                                     std::string_view cartType) {
  // The transaction counter counts only what is sent.
  if (!Ready("NewBusinessEvent()")) return;
  // This only reads the counter. With "41" stored the event carries 42; if Queue refuses it, 41
  // stays stored and the next event tries 42 again.
  const std::int64_t transaction = NextCount(kTransactionCounter);
  nlohmann::json event = {{"category", "business"},
                          {"event_id", std::string(itemType) + ":" + std::string(itemId)},
                          {"amount", amount},
                          {"currency", currency},
                          {"transaction_num", transaction}};
  // The service's form leaves the cart type out where there is none.
  if (!cartType.empty()) event["cart_type"] = cartType;
  if (Queue("NewBusinessEvent()", std::move(event))) KeepCount(kTransactionCounter, transaction);
}

void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement) {
  Queue("NewAdEvent()", AdEvent(action, type, sdkName, placement));
}

void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement, AdError noAdReason) {
  nlohmann::json event = AdEvent(action, type, sdkName, placement);
  // The rules take a reason only beside "failed_show", so an event with another action is refused
  // as a whole.
  event["ad_fail_show_reason"] = NameOf(noAdReason, kErrorNames);
  Queue("NewAdEvent()", std::move(event));
}

// AdError is a scoped enumeration to which no integer converts, so a plain int as the last
// argument selects this overload.
void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement, std::int64_t durationMilliseconds) {
  nlohmann::json event = AdEvent(action, type, sdkName, placement);
  event["ad_duration"] = durationMilliseconds;
  Queue("NewAdEvent()", std::move(event));
}

void GameAnalytics::OnPhase(FramePhase /*phase*/) {
  channel_.EndOfFrame();
}

nlohmann::json GameAnalytics::AdEvent(AdAction action, AdType type, std::string_view sdkName,
                                      std::string_view placement) {
  return {{"category", "ads"},
          {"ad_action", NameOf(action, kActionNames)},
          {"ad_type", NameOf(type, kTypeNames)},
          {"ad_sdk_name", sdkName},
          {"ad_placement", placement}};
}

std::int64_t GameAnalytics::NextCount(std::string_view counter) {
  // Empty or unreadable text leaves the value at 0, so a counter that was never stored starts at
  // 1.
  const std::string text = channel_.ReadMeta(counter);
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value + 1;
}

void GameAnalytics::KeepCount(std::string_view counter, std::int64_t value) {
  channel_.WriteMeta(counter, std::to_string(value));
}

bool GameAnalytics::Ready(std::string_view method) const {
  if (!initialized_) LogClientError(kService, method, "the client is not initialised");
  return initialized_;
}

bool GameAnalytics::Queue(std::string_view method, nlohmann::json event) {
  if (!Ready(method)) return false;
  const DeviceDescription& device = ThisDevice();
  // Assigned after the category's fields, so an annotation replaces a field of the same name.
  event["v"] = 2;
  event["user_id"] = channel_.deviceId();
  // Whole seconds on this machine's clock; GameAnalyticsFormat::Batch adds the offset to the
  // service's clock when it sends the event.
  event["client_ts"] = MillisecondsSinceEpoch() / 1000;
  event["sdk_version"] = kSdkVersion;
  event["os_version"] = OsVersion();
  // The rules demand some text in this field and the next, so they are filled with a fixed word
  // instead of being left out.
  event["manufacturer"] = "unknown";
  event["device"] = "unknown";
  event["platform"] = device.osName;
  event["session_id"] = sessionId_;
  event["session_num"] = sessionNumber_;
  event["build"] = device.appVersion;
  return channel_.Enqueue(event);
}

}  // namespace engine
