#pragma once

namespace engine {

// The engine's clocks for one frame, as the frame loop keeps them.
struct TimeState {
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double deltaTime = 0.0;          // scaled, from the clamped real delta
  double unscaledDeltaTime = 0.0;  // real, unclamped
  double fixedTime = 0.0;          // scaled time of the last fixed step
  double fixedAccumulator = 0.0;
  double timeScale = 1.0;
  double fixedDeltaTime = 0.02;
  int frameCount = 0;
  bool inFixedStep = false;
};

// Whether a clock at `now` has reached `due`. Clocks are sums of frame deltas, so a wait of
// exactly six 1/60 s frames must not miss by a rounding error.
inline bool Reached(double now, double due) {
  return now >= due - 1e-9;
}

// Whether `elapsed` seconds, summed from frame times, have reached a duration that was given
// in float seconds. A float such as 0.1f lies a little above its decimal value
// (0.10000000149), by more than the sum's own rounding, so a 0.1 s wait at 60 frames a second
// would slip to its seventh frame; a microsecond of slack keeps it on the sixth.
inline bool ReachedDuration(double elapsed, double duration) {
  return elapsed >= duration - 1e-6;
}

// Read access to the current engine's clocks, and the time scale.
class Time {
 public:
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  // Inside a fixed step these give the fixed step's time and fixedDeltaTime.
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedTime();
  static float realtimeSinceStartup();
  static int frameCount();

  static float timeScale();
  // Negative scales are refused with an error line.
  static void timeScale(float value);
  static float fixedDeltaTime();
  static void fixedDeltaTime(float value);
};

}  // namespace engine
