#pragma once

#include <chrono>

namespace korvandel {

// The pace of a game at the window: a frame every `period`, each one due a period after the
// one before, so a frame that ran a little long is made up by the next. After a stall of more
// than a frame (the machine was busy, the process was stopped) the game carries on from the
// moment it is back instead of rushing through the frames it missed.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::time_point start) : due_(start) {}

  // When the next frame is due, `now` being the end of the frame just made.
  Clock::time_point Next(Clock::duration period, Clock::time_point now);

 private:
  Clock::time_point due_;
};

}  // namespace korvandel
