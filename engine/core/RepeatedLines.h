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
    LogLevel level;
    int repeats = 0;
  };
  using Seen = std::unordered_map<std::string, Held>;

  Writer writer_;
  Seen seen_;
  // The lines with copies not written yet, in the order the copying began; a map's entries stay
  // where they are as it grows.
  std::vector<Seen::value_type*> counting_;
};

}  // namespace engine
