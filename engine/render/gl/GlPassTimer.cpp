/*
 * Measures GPU time with one elapsed-time query per pass, begun and ended by a Scope around the
 * draw calls made while it lives. The ran_ flags tell LastFrame which queries hold a result for
 * the frame. GL allows one such query active at a time, so scopes must not overlap.
 */
#include "engine/render/gl/GlPassTimer.h"

namespace engine::gl {
namespace {

// GL_TIME_ELAPSED of desktop GL 3.3; the ES headers of the browser build do not name it.
constexpr GLenum kTimeElapsed = 0x88BF;

}  // namespace

GlPassTimer::~GlPassTimer() {
  if (timing()) glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

void GlPassTimer::Start() {
  if (timing() || ContextIsGles()) return;
  glGenQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
}

GlPassTimer::Scope::Scope(GlPassTimer& timer, Pass pass) : timer_(timer) {
  if (!timer_.timing()) return;
  const auto index = static_cast<std::size_t>(pass);
  timer_.ran_[index] = true;
  glBeginQuery(kTimeElapsed, timer_.queries_[index]);
}

GlPassTimer::Scope::~Scope() {
  if (timer_.timing()) glEndQuery(kTimeElapsed);
}

std::array<double, kPassCount> GlPassTimer::LastFrame() {
  std::array<double, kPassCount> micros{};
  for (std::size_t i = 0; i < kPassCount; ++i) {
    // A query never begun has no result to read. For one that ran, 1,500,000 ns becomes 1500.0.
    if (!timing() || !ran_[i]) continue;
    GLuint nanoseconds = 0;
    glGetQueryObjectuiv(queries_[i], GL_QUERY_RESULT, &nanoseconds);
    micros[i] = nanoseconds / 1000.0;
  }
  return micros;
}

}  // namespace engine::gl
