#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string>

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
  auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end;
}

std::filesystem::path DefaultDataDir(const std::optional<std::string>& xdgDataHome,
                                     const std::optional<std::string>& home) {
  if (xdgDataHome && !xdgDataHome->empty())
    return std::filesystem::path(*xdgDataHome) / "korvandel";
  return std::filesystem::path(home.value_or(".")) / ".local" / "share" / "korvandel";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments,
                         const Environment& environment) {
  ParseResult result;
  Options& options = result.options;
  options.dataDir = DefaultDataDir(environment.xdgDataHome, environment.home);
  for (const auto& [setting, value] : environment.serviceSettings)
    if (!value.empty()) options.serviceSettings[setting] = value;
  options.contentDir = KORVANDEL_CONTENT_DIR;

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
    } else if (argument == "--data-dir" || argument == "--content") {
      if (!value(text)) return result;
      if (text.empty()) {
        result.error = argument + " needs a directory";
        return result;
      }
      (argument == "--data-dir" ? options.dataDir : options.contentDir) = text;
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
  return result;
}

std::string UsageText() {
  return R"(Usage: korvandel [options]
  --headless        no window: null renderer, dummy audio, frames stepped as fast as possible
  --data-dir DIR    where saved state lives (default $XDG_DATA_HOME/korvandel,
                    else ~/.local/share/korvandel)
  --content DIR     the authored content folder (default: the one this build came from)
  --seed N          seed the game's random generator, so a run replays exactly
  --seconds S       run S seconds of game time, then quit cleanly
  --fps N           headless frames per simulated second (default 60)
  --window WxH      the window's size (default 540x960, portrait; it can be resized)
  --screenshot F    draw without a display (SDL's offscreen driver) and write the last frame
                    to the PNG file F; runs --seconds S of game time (default 3)
  --autoplay [careful|careless]
                    the built-in player plays through touches (careful by default); careless
                    throws anywhere and stands up at bad moments; one log line per attempt
  --record F        write the seed, the content's digest and every input event to F, and
                    print the run's digest at the end
  --replay F        play the recording F back headless and print the same digest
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
  --help            this text

Environment: KORVANDEL_ANALYTICS_URL, KORVANDEL_ANALYTICS_KEY (replaces the scene's
project key; alone, it sends to the service's own endpoint), KORVANDEL_GAME_ANALYTICS_URL,
KORVANDEL_GAME_ANALYTICS_KEY and KORVANDEL_GAME_ANALYTICS_SECRET (with both, to the service's
own collector), KORVANDEL_ADS_FAILURE_RATE (the share of ad loads that fail, 0 to 1).
)";
}

}  // namespace korvandel
