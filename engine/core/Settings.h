#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player program's settings as the engine's configuration holds them: text by name.
using SettingValues = std::map<std::string, std::string>;

// A setting: the name it has in the configuration (and in the program's environment table)
// and the type it is read as. Each setting is defined once, as one of these.
template <typename T>
struct SettingKey {
  std::string_view name;
};

// The settings the engine's own services read.
namespace setting {
// The program runs without a window: services use their null devices.
inline constexpr SettingKey<bool> headless{"headless"};
// Where product-analytics and game-analytics events go, the keys that replace the scene's, and
// the secret that signs game-analytics uploads.
inline constexpr SettingKey<std::string> analyticsUrl{"analytics_url"};
inline constexpr SettingKey<std::string> analyticsKey{"analytics_key"};
inline constexpr SettingKey<std::string> gameAnalyticsUrl{"game_analytics_url"};
inline constexpr SettingKey<std::string> gameAnalyticsKey{"game_analytics_key"};
inline constexpr SettingKey<std::string> gameAnalyticsSecret{"game_analytics_secret"};
// The delivery's pacing: the first and the longest wait between tries, how long a request may
// take, and how long the program waits for deliveries in flight when it quits.
inline constexpr SettingKey<std::chrono::milliseconds> analyticsRetryMin{"analytics_retry_min_ms"};
inline constexpr SettingKey<std::chrono::milliseconds> analyticsRetryMax{"analytics_retry_max_ms"};
inline constexpr SettingKey<std::chrono::milliseconds> analyticsTimeout{"analytics_timeout_ms"};
inline constexpr SettingKey<std::chrono::milliseconds> analyticsShutdown{"analytics_shutdown_ms"};
// The social SDK's application, in place of the game's own.
inline constexpr SettingKey<std::string> socialAppId{"social_app_id"};
// No ads at all; the share of ad loads that fail (0 to 1), for development and tests.
inline constexpr SettingKey<bool> noAds{"no_ads"};
inline constexpr SettingKey<float> adsFailureRate{"ads_failure_rate"};
}  // namespace setting

// The setting's value in the running engine's configuration: none when it is not set, or when
// its text is not of the setting's type (then one error line names the setting and its text).
// A switch is "1" when on and "0" when off.
std::optional<bool> FindSetting(SettingKey<bool> key);
std::optional<std::string> FindSetting(SettingKey<std::string> key);
std::optional<float> FindSetting(SettingKey<float> key);
std::optional<std::chrono::milliseconds> FindSetting(SettingKey<std::chrono::milliseconds> key);

// Writes a setting's value the way FindSetting reads it.
void Put(SettingValues& values, SettingKey<bool> key, bool value);
void Put(SettingValues& values, SettingKey<std::string> key, std::string value);
void Put(SettingValues& values, SettingKey<float> key, float value);
void Put(SettingValues& values, SettingKey<std::chrono::milliseconds> key,
         std::chrono::milliseconds value);

// Whether the player program runs without a window: services then use their null devices.
bool IsHeadless();

}  // namespace engine
