#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
};

// A frame-stepped routine: a C++ coroutine that waits with `co_await WaitForSeconds(s)`,
// `co_await WaitForSecondsRealtime(s)` or `co_await NextFrame()`. It does nothing until a
// behaviour starts it with StartCoroutine, which then owns it.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = wait; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (held while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  return {{RoutineWait::Kind::ScaledSeconds, seconds}};
}
// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  return {{RoutineWait::Kind::RealSeconds, seconds}};
}
// Waits until the next frame.
inline detail::WaitAwaiter NextFrame() {
  return {{RoutineWait::Kind::NextFrame, 0.0}};
}

}  // namespace engine
