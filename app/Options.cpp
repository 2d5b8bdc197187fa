/*
 * Turns the command line into an Options value, driven by one table whose entries each carry a
 * function that checks and stores the option's value. ParseOptions fills in defaults from the
 * environment, applies the arguments from left to right, then looks for combinations that cannot
 * run. The first problem ends the parse with a one-line error, and an empty error means success.
 * The table also produces the usage text, so a new option is added there, and in ConflictOf if it
 * cannot be combined with others.
 */
#include "app/Options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/NumberChars.h"
#include "game/throwing/DevelopmentShortcuts.h"

namespace korvandel {
namespace {

// "WxH", each side from 64 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x': "540x960" gives 540 and 960. In "540x960x2" the height stops at the
  // second 'x', short of the end, and the text is refused.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [widthEnd, widthError] = std::from_chars(begin, begin + x, width);
  auto [heightEnd, heightError] = std::from_chars(begin + x + 1, end, height);
  // Both numbers must use up their whole side, so stray characters are refused too. The sides may
  // already have been written when this gives false, so a caller must not use them then.
  return widthError == std::errc() && widthEnd == begin + x && heightError == std::errc() &&
         heightEnd == end && width >= 64 && width <= 8192 && height >= 64 && height <= 8192;
}

template <typename Number>
bool ParseNumber(const std::string& text, Number& out) {
  // The number must reach the end of the text: "60fps" stops at the 'f' and is refused rather than
  // read as 60.
  const char* end = text.data() + text.size();
  auto [stop, error] = engine::FromChars(text.data(), end, out);
  return error == std::errc() && stop == end;
}

// Only absolute folders count: a relative one would put the saves wherever the game happened to
// be started.
std::optional<std::filesystem::path> Absolute(const std::optional<std::string>& folder) {
  // The empty check has to come before front(), which may not be called on an empty string.
  if (!folder || folder->empty() || folder->front() != '/') return std::nullopt;
  return std::filesystem::path(*folder);
}

// Empty when the environment names no home at all.
std::filesystem::path DefaultDataDir(const Environment& environment) {
  // An absolute XDG_DATA_HOME of /data gives /data/korvandel. One that is unset, empty or relative
  // is passed over, and the home folders are tried instead.
  if (auto xdg = Absolute(environment.xdgDataHome)) return *xdg / "korvandel";
  // The environment's home goes first; the account's is used when that one is missing or not
  // absolute.
  for (const auto& home : {environment.home, environment.accountHome})
    if (auto folder = Absolute(home)) return *folder / ".local" / "share" / "korvandel";
  return {};
}

// --log-level matches these names exactly, so "Info" is refused.
const std::array<std::pair<const char*, engine::LogLevel>, 3> kLogLevels{{
    {"error", engine::LogLevel::Error},
    {"warning", engine::LogLevel::Warning},
    {"info", engine::LogLevel::Info},
}};

// What an option does with its value (empty for a switch); false with `error` set when the
// value is not one it takes.
using Apply = bool (*)(Options& options, std::string_view option, const std::string& value,
                       std::string& error);

// One option of the command line: how it is spelled, the value it takes, what --help says of
// it (lines after the first are indented under it) and what it does. The usage text and the
// parser both read this table, so they cannot disagree.
struct OptionSpec {
  std::string_view name;
  std::string_view alias;      // a short spelling, or empty
  std::string_view valueName;  // empty for a switch
  // Matters only when valueName is set, since a switch takes no value at all.
  bool valueOptional;          // the value may be left out (the next argument is an option)
  std::string_view help;
  Apply apply;
};

// Parses a value and stores it only if it is a number that `acceptable`, when given, agrees to.
// Otherwise `out` keeps what it held and `error` becomes the expectation followed by the refused
// text, as in "--fps takes a whole number from 1 to 1000, not '0'".
template <typename Number>
bool ParseNumberInto(const std::string& value, Number& out, std::string& error,
                     const std::string& expected, bool (*acceptable)(Number) = nullptr) {
  Number parsed{};
  if (!ParseNumber(value, parsed) || (acceptable && !acceptable(parsed))) {
    error = expected + ", not '" + value + "'";
    return false;
  }
  out = parsed;
  return true;
}

// A switch that turns one of the options on.
template <bool Options::*Field>
bool Switch(Options& options, std::string_view, const std::string&, std::string&) {
  options.*Field = true;
  return true;
}

// A folder or a file the option names, which may not be empty.
template <std::filesystem::path Options::*Field, bool Folder>
bool NamedPath(Options& options, std::string_view option, const std::string& value,
               std::string& error) {
  // An empty path stands for "not given" wherever these fields are tested, so it cannot be
  // accepted as a value.
  if (value.empty()) {
    error = std::string(option) + (Folder ? " needs a directory" : " needs a file name");
    return false;
  }
  options.*Field = value;
  return true;
}

// Entries are filled by position, so their values must follow the order of OptionSpec's fields.
// The order of the entries is the order --help prints them in. The lambdas capture nothing, which
// is what lets them convert to the plain function pointer Apply.
const OptionSpec kOptions[] = {
    {"--headless", "", "", false,
     "no window: null renderer, dummy audio, frames stepped as fast as possible",
     &Switch<&Options::headless>},
    {"--data-dir", "", "DIR", false,
     "where saved state lives (default $XDG_DATA_HOME/korvandel,\n"
     "else ~/.local/share/korvandel, ~ being HOME or the account's home)",
     [](Options& o, std::string_view name, const std::string& v, std::string& e) {
       // The assignment is intended: it marks the folder as chosen by the user and yields true as
       // the result. After a refused value && stops before it. The mark is needed because dataDir
       // usually holds a default already, so its being set does not show that the option was
       // given.
       return NamedPath<&Options::dataDir, true>(o, name, v, e) && (o.dataDirGiven = true);
     }},
    {"--content", "", "DIR", false,
     "the authored content folder (default: the one beside the game,\n"
     "../share/korvandel from the folder of its binary)",
     &NamedPath<&Options::contentDir, true>},
    {"--seed", "", "N", false, "seed the game's random generator, so a run replays exactly",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       std::uint32_t seed = 0;
       if (!ParseNumberInto(v, seed, e, "--seed takes a whole number from 0 to 4294967295"))
         return false;
       o.seed = seed;
       return true;
     }},
    {"--seconds", "", "S", false, "run S seconds of game time, then quit cleanly",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       double seconds = 0.0;
       // <double> is spelled out because the type cannot be deduced through a lambda passed for a
       // function pointer. Infinity would pass x >= 0.0 alone and make a timed run that does not
       // reach its end, hence isfinite.
       if (!ParseNumberInto<double>(v, seconds, e,
                                    "--seconds takes a number of seconds of 0 or more",
                                    [](double x) { return std::isfinite(x) && x >= 0.0; }))
         return false;
       o.seconds = seconds;
       return true;
     }},
    {"--fps", "", "N", false, "headless frames per simulated second (default 60)",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // Keeping 0 out also protects RunGame, which divides 1.0 by this value to get the length of
       // a frame.
       return ParseNumberInto<int>(v, o.fps, e, "--fps takes a whole number from 1 to 1000",
                                   [](int x) { return x >= 1 && x <= 1000; });
     }},
    {"--window", "", "WxH", false,
     "the window's size (default 540x960, portrait; it can be resized)",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       if (ParseWindowSize(v, o.windowWidth, o.windowHeight)) return true;
       e = "--window takes WIDTHxHEIGHT, each from 64 to 8192, not '" + v + "'";
       return false;
     }},
    {"--screenshot", "", "F", false,
     "draw without a display (SDL's offscreen driver) and write the last frame\n"
     "to the PNG file F, in a folder that exists; runs --seconds S of game time\n"
     "(default 3)",
     &NamedPath<&Options::screenshot, false>},
    {"--autoplay", "", "[careful|careless]", true,
     "the built-in player plays through touches (careful by default); careless\n"
     "throws anywhere and stands up at bad moments; one log line per attempt",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // Empty is what the parser passes when --autoplay stands without a value, and it selects
       // careful below.
       if (!v.empty() && v != "careful" && v != "careless") {
         e = "--autoplay takes careful or careless, not '" + v + "'";
         return false;
       }
       o.autoplay = v == "careless" ? game::AutoPlayStyle::Careless : game::AutoPlayStyle::Careful;
       return true;
     }},
    {"--record", "", "F", false,
     "write the seed, the content's digest and every input event to F, and\n"
     "print the run's digest at the end",
     &NamedPath<&Options::record, false>},
    {"--replay", "", "F", false,
     "play the recording F back headless and print the same digest (into\n"
     "--data-dir, else a temporary folder set up in the recorded state)",
     &NamedPath<&Options::replay, false>},
    {"--watch", "", "", false,
     "load the scene again when a file under the content folder changes;\n"
     "a broken edit keeps the running scene and prints its content error",
     &Switch<&Options::watch>},
    {"--print-state", "", "", false, "print the saved state as JSON and exit",
     &Switch<&Options::printState>},
    {"--reset-state", "", "", false, "delete the saved state first, as on a fresh install",
     &Switch<&Options::resetState>},
    {"--analytics-url", "", "U", false,
     "where product-analytics events are sent (also KORVANDEL_ANALYTICS_URL);\n"
     "with none and no key of your own, events stay queued on this device",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       if (!v.starts_with("http://") && !v.starts_with("https://")) {
         e = "--analytics-url takes an http:// or https:// address, not '" + v + "'";
         return false;
       }
       engine::Put(o.serviceSettings, engine::setting::analyticsUrl, v);
       return true;
     }},
    {"--notifications", "", "", false, "list the scheduled local notifications and exit",
     &Switch<&Options::listNotifications>},
    {"--no-ads", "", "", false, "show no ads at all (development and tests)",
     [](Options& o, std::string_view, const std::string&, std::string&) {
       engine::Put(o.serviceSettings, engine::setting::noAds, true);
       return true;
     }},
    {"--dev", "", "", false,
     "development shortcuts, never in a player's game: the key G kills the\n"
     "character, and content may call its KillTest and WinTest hooks",
     [](Options& o, std::string_view, const std::string&, std::string&) {
       // Finish looks for this setting by name among the service settings to note in a recording
       // that the run was a development one.
       engine::Put(o.serviceSettings, game::kDevelopmentSetting, true);
       return true;
     }},
    {"--log-level", "", "L", false,
     "error, warning or info: how much the log says (default warning for a\n"
     "player at the window, info for headless, timed and other tool runs); a\n"
     "line the run has already written is counted instead of repeated",
     [](Options& o, std::string_view, const std::string& v, std::string& e) {
       // std::find_if: the browser's libc++ has no std::ranges::find yet.
       const auto level = std::find_if(kLogLevels.begin(), kLogLevels.end(),
                                       [&v](const auto& l) { return l.first == v; });
       if (level == kLogLevels.end()) {
         e = "--log-level takes error, warning or info, not '" + v + "'";
         return false;
       }
       o.logLevel = level->second;
       return true;
     }},
    {"--version", "", "", false, "print the game's version", &Switch<&Options::version>},
    {"--help", "-h", "", false, "this text", &Switch<&Options::help>},
};

// Finds the table entry for an argument, or null. The spelling must match in full, so "--seed=7"
// is unknown; the value has to be an argument of its own. The alias is compared only when there is
// one, or an empty argument would match the first entry without an alias, which is --headless.
const OptionSpec* FindOption(const std::string& argument) {
  for (const OptionSpec& option : kOptions)
    if (argument == option.name || (!option.alias.empty() && argument == option.alias))
      return &option;
  return nullptr;
}

// The combinations that cannot run, each with what to do instead; when several meet, the one
// about the replay's content comes first.
std::string ConflictOf(const Options& options) {
  if (!options.replay.empty() && options.watch)
    return "--replay plays the content it was recorded with: it takes no --watch";
  if (!options.replay.empty() && (options.autoplay || !options.record.empty()))
    return "--replay plays the recorded touches: it takes no --autoplay or --record";
  if (options.headless && !options.screenshot.empty())
    return "--screenshot draws the game and --headless draws nothing: choose one";
  // A replay without --data-dir plays into a folder of its own; --help and --version need none.
  const bool needsDataDir = !options.help && !options.version && options.replay.empty();
  // Empty here means that the environment gave no absolute folder and no --data-dir did either.
  // Options such as --print-state still need one, as they work on the saved state.
  if (options.dataDir.empty() && needsDataDir)
    return "there is no folder for the saved state: neither XDG_DATA_HOME nor HOME names one and "
           "the account has no home folder (give --data-dir DIR)";
  return {};
}

}  // namespace

// Later arguments act on what earlier ones left, so a repeated --seed keeps its last value, while
// a switch once on stays on. When `error` is set, the options may be only partly filled in and are
// not meant for a run.
ParseResult ParseOptions(const std::vector<std::string>& arguments,
                         const Environment& environment) {
  ParseResult result;
  Options& options = result.options;
  options.dataDir = DefaultDataDir(environment);
  // A variable that is set but empty counts as unset, so it does not put an empty value in the
  // settings.
  for (const auto& [setting, value] : environment.serviceSettings)
    if (!value.empty()) options.serviceSettings[setting] = value;
  // This may be empty without an error here; RunGame checks the folder before it starts the game.
  options.contentDir = environment.contentBesideGame;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionSpec* option = FindOption(argument);
    if (!option) {
      result.error = "unknown option '" + argument + "' (see --help)";
      return result;
    }
    std::string value;
    if (!option->valueName.empty()) {
      // In "--autoplay --seed 7" the next argument starts with "--", so autoplay gets no value and
      // --seed is read as an option. An option that must have a value takes the next argument
      // whatever it looks like.
      const bool given = i + 1 < arguments.size() &&
                         !(option->valueOptional && arguments[i + 1].starts_with("--"));
      if (!given && !option->valueOptional) {
        result.error = argument + " needs a value";
        return result;
      }
      // Stepping `i` here consumes the value, so the loop does not read it again as an option.
      if (given) value = arguments[++i];
    }
    if (!option->apply(options, argument, value, result.error)) return result;
  }
  // Checked after the loop so that the order of the arguments does not matter: --watch before
  // --replay is refused just as after it.
  result.error = ConflictOf(options);
  return result;
}

// --record and --watch are not among the conditions, so a player's game that is recorded or
// watched still defaults to warnings.
engine::LogLevel DefaultLogLevel(const Options& options) {
  const bool playerAtWindow = !options.headless && options.screenshot.empty() &&
                              options.replay.empty() && !options.seconds && !options.autoplay;
  return playerAtWindow ? engine::LogLevel::Warning : engine::LogLevel::Info;
}

std::string VersionText() {
  // The pieces are joined by the compiler, so KORVANDEL_VERSION must be defined as a quoted
  // string.
  return "korvandel " KORVANDEL_VERSION "\n";
}

std::string UsageText() {
  // Each option's help starts in this column, or under its name when the name is longer.
  constexpr std::size_t kHelpColumn = 20;
  std::string text = "Usage: korvandel [options]\n";
  // Only the long name is printed; an alias such as -h is left out.
  for (const OptionSpec& option : kOptions) {
    std::string left = "  " + std::string(option.name);
    if (!option.valueName.empty()) left += " " + std::string(option.valueName);
    text += left;
    // "  --seed N" is 10 characters and gets 10 spaces. "  --autoplay [careful|careless]" is 31,
    // so its help starts on the next line. A left part of exactly 20 wraps as well, since no gap
    // would remain.
    if (left.size() < kHelpColumn)
      text += std::string(kHelpColumn - left.size(), ' ');
    else
      text += "\n" + std::string(kHelpColumn, ' ');
    // Each line break inside a help text is followed by 20 spaces, which keeps its later lines in
    // the same column.
    for (const char c : option.help)
      text += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
    text += "\n";
  }
  return text + R"(
Environment: KORVANDEL_ANALYTICS_URL, KORVANDEL_ANALYTICS_KEY (replaces the scene's
project key; alone, it sends to the service's own endpoint), KORVANDEL_GAME_ANALYTICS_URL,
KORVANDEL_GAME_ANALYTICS_KEY and KORVANDEL_GAME_ANALYTICS_SECRET (with both, to the service's
own collector), KORVANDEL_ADS_FAILURE_RATE (the share of ad loads that fail, 0 to 1).
)";
}

}  // namespace korvandel
