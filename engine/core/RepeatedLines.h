#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Keeps a long log readable: each distinct line of a run goes through the first time it comes,
// and its later copies, near or far, are only counted. The counts come out as "<line>
// (repeated N times)", in the order the copying began, just before the next line that does go
// through, so the log keeps its order, and at Flush.
class RepeatedLines {
 public:
  using Writer = std::function<void(LogLevel, std::string_view)>;

  explicit RepeatedLines(Writer writer) : writer_(std::move(writer)) {}

  void Write(LogLevel level, std::string_view text);
  // The counts held back so far; each count starts again from zero.
  void Flush();

 private:
  struct Held {
    std::string text;
    LogLevel level;
    int repeats = 0;
  };

  Writer writer_;
  std::unordered_map<std::string, std::size_t> seen_;  // index into held_
  std::vector<Held> held_;                             // in the order first seen
  std::vector<std::size_t> counting_;                  // held_ entries with repeats, in order
};

}  // namespace engine
