#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/TestEngine.h"

namespace engine::testing {

// Runs frames until `done` holds, letting the delivery thread work between them. Gives up
// after a generous amount of real time, so a broken delivery fails the test instead of hanging
// it; the answer is whether `done` came true.
inline bool RunUntil(TestEngine& game, const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    game.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  game.Frame();  // writes out the delivery thread's last log lines
  return true;
}

// Waits for the delivery thread alone, without running a frame, so the game's clock stands
// still meanwhile; the answer is whether `done` came true within a generous real-time limit.
inline bool WaitWithoutFrames(const std::function<bool()>& done,
                              std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Settings for a test run that delivers to `url` and retries quickly.
inline SettingValues DeliverySettings(const std::string& url) {
  using std::chrono::milliseconds;
  SettingValues settings;
  Put(settings, setting::headless, true);
  Put(settings, setting::analyticsUrl, url);
  Put(settings, setting::analyticsRetryMin, milliseconds(10));
  Put(settings, setting::analyticsRetryMax, milliseconds(40));
  Put(settings, setting::analyticsShutdown, milliseconds(2000));
  return settings;
}

}  // namespace engine::testing
