#pragma once

#include <array>
#include <cstddef>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The passes of a frame, in the order they are drawn.
enum class Pass { Shadows, Meshes, Sky, Effects, Outline, Upscale, Interface, Count };

inline constexpr std::size_t kPassCount = static_cast<std::size_t>(Pass::Count);

// What each pass of a frame took on the GPU, from GL's timer queries. Desktop GL has them;
// OpenGL ES 3.0 (and WebGL 2) does not, and there the timer measures nothing. Off until asked
// for, so the game's own frames never wait on it.
class GlPassTimer {
 public:
  GlPassTimer() = default;
  ~GlPassTimer();
  GlPassTimer(const GlPassTimer&) = delete;
  GlPassTimer& operator=(const GlPassTimer&) = delete;

  // Starts timing the passes of the frames that follow, where the context can.
  void Start();
  bool timing() const { return queries_[0] != 0; }

  // Times what is drawn while it lives as `pass`.
  class Scope {
   public:
    Scope(GlPassTimer& timer, Pass pass);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GlPassTimer& timer_;
  };

  // Microseconds of each pass in the last frame (0 for one not drawn), waiting for the GPU to
  // finish it; all 0 when not timing.
  std::array<double, kPassCount> LastFrame();
  // Forgets which passes ran, at the start of a frame.
  void NewFrame() { ran_ = {}; }

 private:
  std::array<GLuint, kPassCount> queries_{};
  std::array<bool, kPassCount> ran_{};
};

}  // namespace engine::gl
