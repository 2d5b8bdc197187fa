#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"
#include "tests/support/TempDir.h"

namespace engine::testing {

struct TestEngineOptions {
  std::filesystem::path contentRoot = KORVANDEL_CONTENT_DIR;
  // Saved state goes here when set (to run two engines on one directory); else in a fresh
  // temporary directory.
  std::optional<std::filesystem::path> dataDir{};
  std::uint32_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  // Player-program settings; tests run headless like CI.
  SettingValues settings = {{std::string(setting::headless.name), "1"}};
};

// A fresh engine on a stepped clock, with its own saved-state directory.
class TestEngine {
 public:
  explicit TestEngine(TestEngineOptions options = {});
  ~TestEngine();

  Engine& engine() { return *engine_; }
  SteppedClock& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  void Frame() { engine_->Frame(); }
  void RunFrames(int count) { engine_->RunFrames(count); }
  void RunFor(double seconds) { engine_->RunFor(seconds); }
  // A finger presses `at` (screen pixels) for one frame and lifts there the next.
  void Tap(const Vector2& at);

 private:
  TempDir tempDir_;
  std::filesystem::path dataDir_;
  SteppedClock* clock_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
