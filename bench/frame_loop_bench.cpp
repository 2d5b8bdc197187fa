// Cost of one frame of the loop with many behaviours: those that override Update are visited,
// those that override nothing cost nothing per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

class Counting : public engine::Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(++frames); }
  int frames = 0;
};

class Idle : public engine::Behaviour {};

template <typename B>
void FrameWithBehaviours(benchmark::State& state) {
  engine::Engine game(engine::EngineConfig{});
  for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("b").AddComponent<B>();
  game.Frame();  // runs every Start
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(FrameWithBehaviours<Counting>)->Name("Frame/UpdateBehaviours")->Arg(1000);
BENCHMARK(FrameWithBehaviours<Idle>)->Name("Frame/IdleBehaviours")->Arg(1000);
BENCHMARK(FrameWithBehaviours<Idle>)->Name("Frame/Empty")->Arg(0);

}  // namespace

BENCHMARK_MAIN();
