#include "app/FrameLoop.h"

#include <emscripten.h>

#include <memory>

namespace korvandel {
namespace {

void MakeFrame(void* running) {
  auto* loop = static_cast<FrameLoop*>(running);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int status = loop->finish();
  delete loop;
  emscripten_force_exit(status);
}

}  // namespace

// The page's animation frames pace a player's game, and the browser stops them while the tab
// is hidden, which is the pause; a timed run asks for its next frame as soon as the page has
// handled its events.
int RunFrames(FrameLoop loop) {
  const bool paced = loop.period().has_value();
  auto running = std::make_unique<FrameLoop>(std::move(loop));
  emscripten_set_main_loop_arg(MakeFrame, running.release(), 0, false);
  if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  return 0;
}

}  // namespace korvandel
