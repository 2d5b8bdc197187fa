#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Carries log lines from a worker thread to the game thread: the log's sink belongs to the
// game thread, so a worker posts its lines here and the game writes them out between frames.
class LogRelay {
 public:
  // Any thread.
  void Post(LogLevel level, std::string text);
  // Game thread: writes every posted line, in the order they were posted.
  void Flush();

 private:
  std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace engine
