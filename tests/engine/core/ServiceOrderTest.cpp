#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

std::vector<std::string> calls;

template <ServiceOrder Order>
class Listed : public EngineService {
 public:
  explicit Listed(std::string name)
      : EngineService({FramePhase::AfterTimers}, Order), name_(std::move(name)) {}
  void OnPhase(FramePhase) override { calls.push_back(name_); }

 private:
  std::string name_;
};

// Made while the phase runs, by the service before it.
class Maker : public EngineService {
 public:
  Maker() : EngineService({FramePhase::AfterTimers}, ServiceOrder::Tweens) {}
  void OnPhase(FramePhase) override {
    calls.push_back("maker");
    Engine::Current().Service<Listed<ServiceOrder::TimeScale>>("made");
  }
};

// Services run in their stated order within a phase, whichever was used first; one made while
// its phase runs and placed after the running one takes its turn in the same pass.
TEST(ServiceOrderTest, AServiceRunsInItsStatedPlaceWhicheverWasMadeFirst) {
  testing::TestEngine game;
  calls.clear();
  game.engine().Service<Listed<ServiceOrder::Unlisted>>("last");
  game.engine().Service<Listed<ServiceOrder::Ads>>("ads");
  game.engine().Service<Maker>();
  game.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"maker", "ads", "made", "last"}));
  calls.clear();
  game.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"maker", "ads", "made", "last"}));
}

}  // namespace
}  // namespace engine
