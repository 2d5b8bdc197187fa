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
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// What the environment contributes: the default data directory and the analytics address.
struct Environment {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::optional<std::string> analyticsUrl;  // KORVANDEL_ANALYTICS_URL
};

ParseResult ParseOptions(const std::vector<std::string>& arguments, const Environment& environment);

std::string UsageText();

}  // namespace korvandel
