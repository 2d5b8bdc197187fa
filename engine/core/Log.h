#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Error };

// One sink for every line the engine and the game write. The default sink prints to stderr;
// tests replace it to capture whole lines.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Error(std::string_view text);

  // Installs a sink and returns the previous one, so a caller can restore it.
  static Sink SetSink(Sink sink);
};

}  // namespace engine
