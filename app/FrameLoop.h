#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace korvandel {

// A run's frames as the platform is handed them. On the desktop the loop is the program's own;
// in the browser the page asks for one frame at a time, after RunFrames has already returned
// to it, so everything these functions reach must live on the heap.
struct FrameLoop {
  // Makes one frame; false once the run is over (and then makes none).
  std::function<bool()> frame;
  // How long a frame should last at a player's pace; none while frames run as fast as they can.
  std::function<std::optional<std::chrono::duration<double>>()> period;
  // Whether the game is paused, so the loop only looks now and then whether it is back.
  std::function<bool()> paused;
  // Ends the run once the last frame is made, and gives its exit status.
  std::function<int()> finish;
};

// Runs the loop to its end and returns its status. In the browser the status goes to the page
// when the run ends, and this returns at once.
int RunFrames(FrameLoop loop);

}  // namespace korvandel
