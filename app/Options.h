#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/autoplay/AutoPlayer.h"

namespace korvandel {

// How the player asked the game to run. These are settings of the player program; the game's
// own configuration is authored content.
struct Options {
  bool headless = false;
  std::filesystem::path dataDir;
  bool dataDirGiven = false;  // by --data-dir, rather than the player's own folder
  // Empty when no --content names one and none was found beside the game.
  std::filesystem::path contentDir;
  std::optional<std::uint32_t> seed;
  std::optional<double> seconds;
  int fps = 60;
  // The window's size in the desktop's units, portrait like a phone.
  int windowWidth = 540;
  int windowHeight = 960;
  // Where --screenshot writes the last frame as a PNG; empty for none.
  std::filesystem::path screenshot;
  // The built-in player plays through touches, carefully or carelessly; none lets a person play.
  std::optional<game::AutoPlayStyle> autoplay;
  // Where --record writes the run's input, and the recording --replay plays back headless.
  std::filesystem::path record;
  std::filesystem::path replay;
  // Load the scene again whenever a file under the content folder changes.
  bool watch = false;
  bool printState = false;
  bool resetState = false;
  bool help = false;
  bool version = false;
  bool listNotifications = false;
  // How much of the log is written; when not chosen, see DefaultLogLevel.
  std::optional<engine::LogLevel> logLevel;
  // Settings the engine's services read (engine/core/Settings.h): where analytics events go,
  // the keys and the secret (from the environment only), no ads, the development aids. With
  // neither an address nor a key of the player's own, events stay queued on the device.
  engine::SettingValues serviceSettings;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// The environment variables that give service settings. Keys come only from the environment,
// because a command line is visible to every user of the machine.
struct EnvironmentSetting {
  const char* variable;
  std::string_view setting;
};
inline constexpr std::array<EnvironmentSetting, 6> kEnvironmentSettings{{
    {"KORVANDEL_ANALYTICS_URL", engine::setting::analyticsUrl.name},
    {"KORVANDEL_ANALYTICS_KEY", engine::setting::analyticsKey.name},
    {"KORVANDEL_GAME_ANALYTICS_URL", engine::setting::gameAnalyticsUrl.name},
    {"KORVANDEL_GAME_ANALYTICS_KEY", engine::setting::gameAnalyticsKey.name},
    {"KORVANDEL_GAME_ANALYTICS_SECRET", engine::setting::gameAnalyticsSecret.name},
    {"KORVANDEL_ADS_FAILURE_RATE", engine::setting::adsFailureRate.name},
}};

// What the environment contributes: the default data directory (from XDG_DATA_HOME, else
// HOME, else the account's home folder in the password database), the content folder found
// beside the game, and the service settings of kEnvironmentSettings that are set (by setting
// name).
struct Environment {
  std::optional<std::string> xdgDataHome{};
  std::optional<std::string> home{};
  std::optional<std::string> accountHome{};
  std::filesystem::path contentBesideGame{};
  engine::SettingValues serviceSettings{};
};

ParseResult ParseOptions(const std::vector<std::string>& arguments, const Environment& environment);

// A player at the window sees only what went wrong (warnings and errors); runs for tests and
// tools (headless, timed, pictures, the built-in player, replays) also get the information
// lines they read.
engine::LogLevel DefaultLogLevel(const Options& options);

std::string UsageText();
std::string VersionText();

}  // namespace korvandel
