#include "engine/core/RepeatedLines.h"

namespace engine {

void RepeatedLines::Write(LogLevel level, std::string_view text) {
  const std::string line(text);
  if (const auto found = seen_.find(line); found != seen_.end()) {
    Held& held = held_[found->second];
    if (held.repeats++ == 0) counting_.push_back(found->second);
    return;
  }
  Flush();
  seen_.emplace(line, held_.size());
  held_.push_back({line, level});
  writer_(level, text);
}

void RepeatedLines::Flush() {
  for (const std::size_t index : counting_) {
    Held& held = held_[index];
    const std::string count = std::to_string(held.repeats);
    writer_(held.level,
            held.text + " (repeated " + count + (held.repeats == 1 ? " time)" : " times)"));
    held.repeats = 0;
  }
  counting_.clear();
}

}  // namespace engine
