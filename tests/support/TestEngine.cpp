/*
 * Builds an engine from the test options on a clock that the test can reach, and plays taps
 * through it.
 */
#include "tests/support/TestEngine.h"

#include "engine/input/InputInjector.h"

namespace engine::testing {

TestEngine::TestEngine(TestEngineOptions options)
    : dataDir_(options.dataDir.value_or(tempDir_.path())) {
  auto clock = std::make_unique<SteppedClock>(options.frameSeconds);
  // The config takes ownership of the clock below, so this pointer is valid only while the engine
  // lives.
  clock_ = clock.get();
  EngineConfig config;
  config.contentRoot = options.contentRoot;
  config.dataDir = dataDir_;
  config.clock = std::move(clock);
  config.seed = options.seed;
  config.settings = std::move(options.settings);
  engine_ = std::make_unique<Engine>(std::move(config));
}

TestEngine::~TestEngine() {
  engine_.reset();
}

void TestEngine::Tap(const Vector2& at) {
  InputInjector::TouchDown(1, at);
  Frame();
  InputInjector::TouchUp(1, at);
  Frame();
}

}  // namespace engine::testing
