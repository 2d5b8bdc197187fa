/*
 * Posted lines are swapped out under the mutex and written after it is released, so a posting
 * thread never waits for the log's output.
 */
#include "engine/analytics/LogRelay.h"

namespace engine {

void LogRelay::Post(LogLevel level, std::string text) {
  const std::lock_guard lock(mutex_);
  lines_.emplace_back(level, std::move(text));
}

void LogRelay::Flush() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    const std::lock_guard lock(mutex_);
    lines.swap(lines_);
  }
  for (const auto& [level, text] : lines) {
    if (level == LogLevel::Error)
      Log::Error(text);
    else
      Log::Info(text);
  }
}

}  // namespace engine
