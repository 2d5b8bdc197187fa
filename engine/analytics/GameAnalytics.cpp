#include "engine/analytics/GameAnalytics.h"

#include <array>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr std::string_view kService = "GAME ANALYTICS";
constexpr std::string_view kKeySetting = "game_analytics_key";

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
  const auto index = static_cast<std::size_t>(value);
  return index < names.size() ? names[index] : names[0];
}

}  // namespace

GameAnalytics::GameAnalytics()
    : EngineService({FramePhase::EndOfFrame}),
      channel_(AnalyticsChannel::FromSettings(kGameAnalyticsQueueFile, "game_analytics_url",
                                              std::string(kService), "game_key")) {
  channel_.UseDeviceId(DeviceUniqueIdentifier());
}

GameAnalytics& GameAnalytics::Instance() {
  return Engine::Current().Service<GameAnalytics>();
}

std::string GameAnalytics::Initialize() {
  if (std::string problem = channel_.AddressProblem(); !problem.empty()) return problem;
  if (std::optional<std::string> key = FindSetting(kKeySetting)) channel_.SetKey(std::move(*key));
  if (!initialized_) sessionId_ = MillisecondsSinceEpoch();
  initialized_ = true;
  return {};
}

void GameAnalytics::NewBusinessEvent(std::string_view currency, std::int32_t amount,
                                     std::string_view itemType, std::string_view itemId,
                                     std::string_view cartType) {
  Queue("NewBusinessEvent()", {{"category", "business"},
                               {"currency", currency},
                               {"amount", amount},
                               {"item_type", itemType},
                               {"item_id", itemId},
                               {"cart_type", cartType}});
}

void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement) {
  Queue("NewAdEvent()", AdEvent(action, type, sdkName, placement));
}

void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement, AdError noAdReason) {
  nlohmann::json event = AdEvent(action, type, sdkName, placement);
  event["no_ad_reason"] = NameOf(noAdReason, kErrorNames);
  Queue("NewAdEvent()", std::move(event));
}

void GameAnalytics::NewAdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement, std::int64_t durationMilliseconds) {
  nlohmann::json event = AdEvent(action, type, sdkName, placement);
  event["duration_ms"] = durationMilliseconds;
  Queue("NewAdEvent()", std::move(event));
}

void GameAnalytics::OnPhase(FramePhase /*phase*/) {
  channel_.FlushLog();
}

nlohmann::json GameAnalytics::AdEvent(AdAction action, AdType type, std::string_view sdkName,
                                      std::string_view placement) {
  return {{"category", "ad"},
          {"action", NameOf(action, kActionNames)},
          {"ad_type", NameOf(type, kTypeNames)},
          {"sdk_name", sdkName},
          {"placement", placement}};
}

void GameAnalytics::Queue(std::string_view method, nlohmann::json event) {
  if (!initialized_) {
    LogClientError(kService, method, "the client is not initialised");
    return;
  }
  channel_.Enqueue(std::move(event), sessionId_);
}

}  // namespace engine
