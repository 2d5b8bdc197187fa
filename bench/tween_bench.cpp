// Cost of a frame with 1,000 tweens running, against an empty frame: the tween service steps
// each one (target check, ease, setter) once a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {

class Gauge : public engine::Behaviour {
 public:
  float value = 0.0f;
};

// Tweens a float through a getter and a setter, as game code tweens its own fields.
void StartFloatTween(engine::GameObject& object) {
  Gauge* gauge = &object.AddComponent<Gauge>();
  engine::Tweens::To<float>(
      *gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1.0f, 0.5f)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

// Moves a transform, which also dirties its cached world matrix.
void StartMoveTween(engine::GameObject& object) {
  engine::Tweens::Move(object.transform(), {5.0f, 1.0f, 2.0f}, 0.5f)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

template <void (*Start)(engine::GameObject&)>
void FrameWithTweens(benchmark::State& state) {
  engine::Engine game(engine::EngineConfig{});
  for (int i = 0; i < state.range(0); ++i) Start(engine::GameObject::Create("tweened"));
  game.Frame();
  for (auto _ : state) game.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(FrameWithTweens<StartFloatTween>)->Name("Frame/FloatTweens")->Arg(1000);
BENCHMARK(FrameWithTweens<StartMoveTween>)->Name("Frame/MoveTweens")->Arg(1000);
BENCHMARK(FrameWithTweens<StartFloatTween>)->Name("Frame/NoTweens")->Arg(0);

}  // namespace

BENCHMARK_MAIN();
