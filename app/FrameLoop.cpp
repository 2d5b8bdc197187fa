#include "app/FrameLoop.h"

#include <thread>

#include "app/FramePacer.h"

namespace korvandel {
namespace {

// A paused game only looks now and then whether it is back, instead of drawing the same
// picture as fast as it can.
constexpr std::chrono::milliseconds kPausedWait{50};

}  // namespace

int RunFrames(FrameLoop loop) {
  FramePacer pacer(FramePacer::Clock::now());
  while (loop.frame()) {
    if (loop.paused()) std::this_thread::sleep_for(kPausedWait);
    if (const auto period = loop.period())
      std::this_thread::sleep_until(
          pacer.Next(std::chrono::duration_cast<FramePacer::Clock::duration>(*period),
                     FramePacer::Clock::now()));
  }
  return loop.finish();
}

}  // namespace korvandel
