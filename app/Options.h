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
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

// `environment` supplies XDG_DATA_HOME and HOME for the default data directory.
ParseResult ParseOptions(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& xdgDataHome,
                         const std::optional<std::string>& home);

std::string UsageText();

}  // namespace korvandel
