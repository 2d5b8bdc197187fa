/*
 * Turns the text settings of the current engine's configuration into typed values, and typed
 * values back into text. For switches, numbers and durations, FindSetting hands Read a parser;
 * Read fetches the text through SettingText and logs an error when the parser returns nothing.
 * String settings skip Read, since any text is valid for them. Put works only on the map it is
 * given and needs no current engine.
 */
#include "engine/core/Settings.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberChars.h"

namespace engine {
namespace {

std::optional<std::string> SettingText(std::string_view name) {
  const SettingValues& settings = Engine::Current().config().settings;
  const auto found = settings.find(std::string(name));
  if (found == settings.end()) return std::nullopt;
  return found->second;
}

template <typename Number>
std::optional<Number> ParsedText(const std::string& text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = FromChars(text.data(), end, value);
  // The number must use up the whole text, so "250ms" gives nothing instead of 250.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Reads the setting's text with `parse`; text it cannot read is reported once per read.
template <typename T, typename Parse>
std::optional<T> Read(std::string_view name, std::string_view expected, Parse parse) {
  const std::optional<std::string> text = SettingText(name);
  // A setting that is absent is not an error, so nothing is logged.
  if (!text) return std::nullopt;
  std::optional<T> value = parse(*text);
  if (!value)
    Log::Error("SETTINGS ERROR -> the setting " + std::string(name) + " takes " +
               std::string(expected) + ", not '" + *text + "'");
  return value;
}

}  // namespace

std::optional<bool> FindSetting(SettingKey<bool> key) {
  return Read<bool>(key.name, "1 or 0", [](const std::string& text) -> std::optional<bool> {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
  });
}

std::optional<std::string> FindSetting(SettingKey<std::string> key) {
  return SettingText(key.name);
}

std::optional<float> FindSetting(SettingKey<float> key) {
  return Read<float>(key.name, "a number", [](const std::string& text) -> std::optional<float> {
    const std::optional<float> value = ParsedText<float>(text);
    // Infinity and NaN can be parsed as floats, so they are turned away here and reported like
    // unreadable text.
    return value && std::isfinite(*value) ? value : std::nullopt;
  });
}

std::optional<std::chrono::milliseconds> FindSetting(SettingKey<std::chrono::milliseconds> key) {
  return Read<std::chrono::milliseconds>(
      key.name, "a whole number of milliseconds, 0 or more",
      [](const std::string& text) -> std::optional<std::chrono::milliseconds> {
        const std::optional<std::int64_t> count = ParsedText<std::int64_t>(text);
        // "-5" parses as an integer but is refused, while 0 is accepted.
        if (!count || *count < 0) return std::nullopt;
        return std::chrono::milliseconds(*count);
      });
}

void Put(SettingValues& values, SettingKey<bool> key, bool value) {
  values[std::string(key.name)] = value ? "1" : "0";
}

void Put(SettingValues& values, SettingKey<std::string> key, std::string value) {
  values[std::string(key.name)] = std::move(value);
}

void Put(SettingValues& values, SettingKey<float> key, float value) {
  std::array<char, 32> text{};
  const auto [end, error] = ToChars(text.data(), text.data() + text.size(), value);
  // If the conversion fails, "nan" is stored, which FindSetting reports and returns as no value.
  values[std::string(key.name)] = error == std::errc() ? std::string(text.data(), end) : "nan";
}

void Put(SettingValues& values, SettingKey<std::chrono::milliseconds> key,
         std::chrono::milliseconds value) {
  values[std::string(key.name)] = std::to_string(value.count());
}

bool IsHeadless() {
  // A missing or unreadable setting counts as running with a window.
  return FindSetting(setting::headless).value_or(false);
}

}  // namespace engine
