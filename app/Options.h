#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvandel {

// How the player asked the game to run. These are settings of the player program; the game's
// own configuration is authored content.
struct Options {
  bool headless = false;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  std::optional<std::uint32_t> seed;
  std::optional<double> seconds;
  int fps = 60;
  bool printState = false;
  bool resetState = false;
  bool help = false;
  bool listNotifications = false;
  // Where analytics events are delivered; none means they stay queued on the device.
  std::optional<std::string> analyticsUrl;
  // The analytics project key, when the player supplies one instead of the scene's. It comes
  // only from the environment, because a command line is visible to every user of the machine.
  std::optional<std::string> analyticsKey;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// What the environment contributes: the default data directory and the analytics settings.
struct Environment {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::optional<std::string> analyticsUrl;  // KORVANDEL_ANALYTICS_URL
  std::optional<std::string> analyticsKey;  // KORVANDEL_ANALYTICS_KEY
};

ParseResult ParseOptions(const std::vector<std::string>& arguments, const Environment& environment);

std::string UsageText();

}  // namespace korvandel
