#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Stopwatches by name on the engine's unscaled clock, so slow motion does not shorten them;
// paused time does not count.
class KeyedTimers {
 public:
  // Starts `key` from zero, also when it was already running.
  void Start(std::string_view key);
  // Elapsed milliseconds of `key`, which then no longer exists; 0 for an unknown key.
  std::int64_t Stop(std::string_view key);
  void Pause(std::string_view key);
  void Resume(std::string_view key);
  bool Contains(std::string_view key) const { return timers_.find(key) != timers_.end(); }
  bool IsPaused(std::string_view key) const;

 private:
  struct Timer {
    double startedAt = 0.0;  // when it last ran on
    double banked = 0.0;     // seconds counted before the last pause
    bool paused = false;
  };

  std::map<std::string, Timer, std::less<>> timers_;
};

}  // namespace engine
