#include "app/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/NumberChars.h"
#include "game/throwing/DevelopmentShortcuts.h"

namespace korvandel {
namespace {

// "WxH", each side from 64 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [widthEnd, widthError] = std::from_chars(begin, begin + x, width);
  auto [heightEnd, heightError] = std::from_chars(begin + x + 1, end, height);
  return widthError == std::errc() && widthEnd == begin + x && heightError == std::errc() &&
         heightEnd == end && width >= 64 && width <= 8192 && height >= 64 && height <= 8192;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* end = text.data() + text.size();
  auto [stop, error] = engine::FromChars(text.data(), end, out);
  return error == std::errc() && stop == end;
}

// Only absolute folders count: a relative one would put the saves wherever the game happened to
// be started.
std::optional<std::filesystem::path> Absolute(const std::optional<std::string>& folder) {
  if (!folder || folder->empty() || folder->front() != '/') return std::nullopt;
  return std::filesystem::path(*folder);
}

// Empty when the environment names no home at all.
std::filesystem::path DefaultDataDir(const Environment& environment) {
  if (auto xdg = Absolute(environment.xdgDataHome)) return *xdg / "korvandel";
  for (const auto& home : {environment.home, environment.accountHome})
    if (auto folder = Absolute(home)) return *folder / ".local" / "share" / "korvandel";
  return {};
}

const std::array<std::pair<const char*, engine::LogLevel>, 3> kLogLevels{{
    {"error", engine::LogLevel::Error},
    {"warning", engine::LogLevel::Warning},
    {"info", engine::LogLevel::Info},
}};

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments,
                         const Environment& environment) {
  ParseResult result;
  Options& options = result.options;
  options.dataDir = DefaultDataDir(environment);
  for (const auto& [setting, value] : environment.serviceSettings)
    if (!value.empty()) options.serviceSettings[setting] = value;
  options.contentDir = environment.contentBesideGame;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        result.error = argument + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--watch") {
      options.watch = true;
    } else if (argument == "--print-state") {
      options.printState = true;
    } else if (argument == "--reset-state") {
      options.resetState = true;
    } else if (argument == "--notifications") {
      options.listNotifications = true;
    } else if (argument == "--no-ads") {
      options.serviceSettings["no_ads"] = "1";
    } else if (argument == "--dev") {
      options.serviceSettings[std::string(game::kDevelopmentSetting)] = "1";
    } else if (argument == "--analytics-url") {
      if (!value(text)) return result;
      if (text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0) {
        result.error = "--analytics-url takes an http:// or https:// address, not '" + text + "'";
        return result;
      }
      options.serviceSettings["analytics_url"] = text;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--log-level") {
      if (!value(text)) return result;
      const auto level = std::find_if(kLogLevels.begin(), kLogLevels.end(),
                                      [&](const auto& entry) { return text == entry.first; });
      if (level == kLogLevels.end()) {
        result.error = "--log-level takes error, warning or info, not '" + text + "'";
        return result;
      }
      options.logLevel = level->second;
    } else if (argument == "--data-dir" || argument == "--content") {
      if (!value(text)) return result;
      if (text.empty()) {
        result.error = argument + " needs a directory";
        return result;
      }
      (argument == "--data-dir" ? options.dataDir : options.contentDir) = text;
      if (argument == "--data-dir") options.dataDirGiven = true;
    } else if (argument == "--seed") {
      std::uint32_t seed = 0;
      if (!value(text)) return result;
      if (!ParseNumber(text, seed)) {
        result.error = "--seed takes a whole number from 0 to 4294967295, not '" + text + "'";
        return result;
      }
      options.seed = seed;
    } else if (argument == "--seconds") {
      double seconds = 0.0;
      if (!value(text)) return result;
      if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0.0) {
        result.error = "--seconds takes a number of seconds of 0 or more, not '" + text + "'";
        return result;
      }
      options.seconds = seconds;
    } else if (argument == "--fps") {
      int fps = 0;
      if (!value(text)) return result;
      if (!ParseNumber(text, fps) || fps < 1 || fps > 1000) {
        result.error = "--fps takes a whole number from 1 to 1000, not '" + text + "'";
        return result;
      }
      options.fps = fps;
    } else if (argument == "--window") {
      if (!value(text)) return result;
      if (!ParseWindowSize(text, options.windowWidth, options.windowHeight)) {
        result.error = "--window takes WIDTHxHEIGHT, each from 64 to 8192, not '" + text + "'";
        return result;
      }
    } else if (argument == "--autoplay") {
      options.autoplay = game::AutoPlayStyle::Careful;
      const bool styled = i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0;
      if (styled) {
        text = arguments[++i];
        if (text != "careful" && text != "careless") {
          result.error = "--autoplay takes careful or careless, not '" + text + "'";
          return result;
        }
        if (text == "careless") options.autoplay = game::AutoPlayStyle::Careless;
      }
    } else if (argument == "--record" || argument == "--replay") {
      if (!value(text)) return result;
      if (text.empty()) {
        result.error = argument + " needs a file name";
        return result;
      }
      (argument == "--record" ? options.record : options.replay) = text;
    } else if (argument == "--screenshot") {
      if (!value(text)) return result;
      if (text.empty()) {
        result.error = "--screenshot needs a file name";
        return result;
      }
      options.screenshot = text;
    } else {
      result.error = "unknown option '" + argument + "' (see --help)";
      return result;
    }
  }
  if (options.headless && !options.screenshot.empty())
    result.error = "--screenshot draws the game and --headless draws nothing: choose one";
  if (!options.replay.empty() && (options.autoplay || !options.record.empty()))
    result.error = "--replay plays the recorded touches: it takes no --autoplay or --record";
  if (!options.replay.empty() && options.watch)
    result.error = "--replay plays the content it was recorded with: it takes no --watch";
  // A replay without --data-dir plays into a folder of its own; --help and --version need none.
  const bool needsDataDir = !options.help && !options.version && options.replay.empty();
  if (result.error.empty() && options.dataDir.empty() && needsDataDir)
    result.error =
        "there is no folder for the saved state: neither XDG_DATA_HOME nor HOME names one and the "
        "account has no home folder (give --data-dir DIR)";
  return result;
}

engine::LogLevel DefaultLogLevel(const Options& options) {
  const bool playerAtWindow = !options.headless && options.screenshot.empty() &&
                              options.replay.empty() && !options.seconds && !options.autoplay;
  return playerAtWindow ? engine::LogLevel::Warning : engine::LogLevel::Info;
}

std::string VersionText() {
  return "korvandel " KORVANDEL_VERSION "\n";
}

std::string UsageText() {
  return R"(Usage: korvandel [options]
  --headless        no window: null renderer, dummy audio, frames stepped as fast as possible
  --data-dir DIR    where saved state lives (default $XDG_DATA_HOME/korvandel,
                    else ~/.local/share/korvandel, ~ being HOME or the account's home)
  --content DIR     the authored content folder (default: the one beside the game,
                    ../share/korvandel from the folder of its binary)
  --seed N          seed the game's random generator, so a run replays exactly
  --seconds S       run S seconds of game time, then quit cleanly
  --fps N           headless frames per simulated second (default 60)
  --window WxH      the window's size (default 540x960, portrait; it can be resized)
  --screenshot F    draw without a display (SDL's offscreen driver) and write the last frame
                    to the PNG file F, in a folder that exists; runs --seconds S of game time
                    (default 3)
  --autoplay [careful|careless]
                    the built-in player plays through touches (careful by default); careless
                    throws anywhere and stands up at bad moments; one log line per attempt
  --record F        write the seed, the content's digest and every input event to F, and
                    print the run's digest at the end
  --replay F        play the recording F back headless and print the same digest (into
                    --data-dir, else a temporary folder set up in the recorded state)
  --watch           load the scene again when a file under the content folder changes;
                    a broken edit keeps the running scene and prints its content error
  --print-state     print the saved state as JSON and exit
  --reset-state     delete the saved state first, as on a fresh install
  --analytics-url U where product-analytics events are sent (also KORVANDEL_ANALYTICS_URL);
                    with none and no key of your own, events stay queued on this device
  --notifications   list the scheduled local notifications and exit
  --no-ads          show no ads at all (development and tests)
  --dev             development shortcuts, never in a player's game: the key G kills the
                    character, and content may call its KillTest and WinTest hooks
  --log-level L     error, warning or info: how much the log says (default warning for a
                    player at the window, info for headless, timed and other tool runs); a
                    line the run has already written is counted instead of repeated
  --version         print the game's version
  --help            this text

Environment: KORVANDEL_ANALYTICS_URL, KORVANDEL_ANALYTICS_KEY (replaces the scene's
project key; alone, it sends to the service's own endpoint), KORVANDEL_GAME_ANALYTICS_URL,
KORVANDEL_GAME_ANALYTICS_KEY and KORVANDEL_GAME_ANALYTICS_SECRET (with both, to the service's
own collector), KORVANDEL_ADS_FAILURE_RATE (the share of ad loads that fail, 0 to 1).
)";
}

}  // namespace korvandel
