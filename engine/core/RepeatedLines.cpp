/*
 * Write tells a new line from a copy by inserting it into seen_, and Flush visits just the lines
 * with counts pending.
 */
#include "engine/core/RepeatedLines.h"

namespace engine {

void RepeatedLines::Write(LogLevel level, std::string_view text) {
  auto [entry, added] = seen_.try_emplace(std::string(text), Held{level});
  if (!added) {
    // Only the first copy since a flush queues the line.
    if (entry->second.repeats++ == 0) counting_.push_back(&*entry);
    return;
  }
  Flush();
  writer_(level, text);
}

void RepeatedLines::Flush() {
  for (Seen::value_type* line : counting_) {
    auto& [text, held] = *line;
    const std::string count = std::to_string(held.repeats);
    writer_(held.level, text + " (repeated " + count + (held.repeats == 1 ? " time)" : " times)"));
    held.repeats = 0;
  }
  counting_.clear();
}

}  // namespace engine
