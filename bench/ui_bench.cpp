// Cost of the interface event system routing a finger over a canvas of 200 elements: one frame
// per move, with the drag delivered to the pressed element; and a tap, which raycasts the whole
// canvas on the press and again on the release.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

class DragCounter : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
 public:
  void OnPointerDown(const engine::PointerEventData&) override { ++presses; }
  void OnDrag(const engine::PointerEventData& event) override {
    benchmark::DoNotOptimize(last = event.position);
    ++drags;
  }
  void OnPointerUp(const engine::PointerEventData&) override {}
  int presses = 0;
  int drags = 0;
  engine::Vector2 last{0.0f};
};

engine::EngineConfig Headless() {
  engine::EngineConfig config;
  engine::Put(config.settings, engine::setting::headless, true);
  return config;
}

// A full-screen aiming area under 20 panels of 9 images each, plus their 20 panels: 201
// elements, the area first so everything else lies over it. The panels do not cover the
// centre column, so a press there reaches the area through every other element's test.
DragCounter& BuildCanvas() {
  engine::GameObject& canvas = engine::GameObject::Create("canvas");
  engine::RectTransform::Of(canvas);
  canvas.AddComponent<engine::Canvas>();
  const auto element = [](engine::GameObject& parent, engine::Vector2 position,
                          engine::Vector2 size) -> engine::GameObject& {
    engine::GameObject& object = engine::GameObject::Create("element");
    object.transform().SetParent(&parent.transform(), false);
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition(position);
    rect.sizeDelta(size);
    object.AddComponent<engine::Image>();
    return object;
  };
  engine::GameObject& area = element(canvas, {0, 0}, {1080, 1920});
  DragCounter& counter = area.AddComponent<DragCounter>();
  for (int panel = 0; panel < 20; ++panel) {
    const float side = panel % 2 == 0 ? -300.0f : 300.0f;
    engine::GameObject& box = element(canvas, {side, -900.0f + panel * 90.0f}, {300, 80});
    for (int cell = 0; cell < 9; ++cell) element(box, {-120.0f + cell * 30.0f, 0}, {25, 25});
  }
  return counter;
}

void DragOverCanvas(benchmark::State& state) {
  engine::Engine game(Headless());
  DragCounter& counter = BuildCanvas();
  engine::InputInjector::TouchDown(1, {540, 200});
  game.Frame();
  float y = 200.0f;
  for (auto _ : state) {
    y = y > 1700.0f ? 200.0f : y + 3.0f;
    engine::InputInjector::TouchMove(1, {540, y});
    game.Frame();
  }
  if (counter.presses != 1 || counter.drags != static_cast<int>(state.iterations()))
    state.SkipWithError("the drag did not reach the pressed element");
}

void TapOverCanvas(benchmark::State& state) {
  engine::Engine game(Headless());
  DragCounter& counter = BuildCanvas();
  for (auto _ : state) {
    engine::InputInjector::TouchDown(1, {540, 960});
    game.Frame();
    engine::InputInjector::TouchUp(1, {540, 960});
    game.Frame();
  }
  if (counter.presses != static_cast<int>(state.iterations()))
    state.SkipWithError("the taps did not reach the area");
}

BENCHMARK(DragOverCanvas)->Name("EventSystem/DragFrame/201Elements");
BENCHMARK(TapOverCanvas)->Name("EventSystem/TapTwoFrames/201Elements");

}  // namespace

BENCHMARK_MAIN();
