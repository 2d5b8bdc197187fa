#pragma once

#include <functional>
#include <string_view>

namespace engine {

// From the least to the most serious.
enum class LogLevel { Info, Warning, Error };

// One sink for every line the engine and the game write. The default sink prints to stderr,
// each distinct line once (see RepeatedLines); tests replace it to capture whole lines.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);

  // Installs a sink and returns the previous one, so a caller can restore it.
  static Sink SetSink(Sink sink);

  // Lines less serious than `least` are dropped before any sink sees them; by default none is.
  static void SetLevel(LogLevel least);
  static LogLevel level();

  // Writes out what the default sink still holds back (the counts of repeated lines). Runs by
  // itself when the process exits normally.
  static void Flush();
};

}  // namespace engine
