#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Linear progress through the current loop, reversed on the way back of a yoyo.
float LoopProgress(const TweenState& tween) {
  const float t = static_cast<float>(std::clamp(tween.elapsed / tween.duration, 0.0, 1.0));
  const bool backwards = tween.loopType == LoopType::Yoyo && tween.loopsDone % 2 == 1;
  return backwards ? 1.0f - t : t;
}

// Where a tween ends: on the target, except a yoyo with an even number of loops, which ends
// back where it started. A tween looping forever that is completed goes to the target.
float EndProgress(const TweenState& tween) {
  const bool backAtStart =
      tween.loopType == LoopType::Yoyo && tween.loops > 0 && tween.loops % 2 == 0;
  return backAtStart ? 0.0f : 1.0f;
}

void Start(TweenState& tween) {
  tween.started = true;
  if (tween.value) tween.value->Capture();
}

// Applies the end value and runs the end callbacks. Callbacks are moved out first: they may
// replace themselves or kill this tween again.
void Finish(TweenState& tween) {
  if (!tween.started) Start(tween);
  tween.finished = true;
  if (tween.value) tween.value->Apply(Evaluate(tween.ease, EndProgress(tween)), tween.snapping);
  if (auto update = std::move(tween.onUpdate)) update();
  if (auto complete = std::move(tween.onComplete)) complete();
}

// Whether the tween has run through its last loop, moving into later loops on the way.
bool RunLoops(TweenState& tween) {
  if (tween.duration <= 0.0) return true;  // a zero-length tween completes at once, loops or not
  while (ReachedDuration(tween.elapsed, tween.duration)) {
    if (tween.loops >= 0 && tween.loopsDone + 1 >= tween.loops) return true;
    tween.elapsed = std::max(0.0, tween.elapsed - tween.duration);
    ++tween.loopsDone;
  }
  return false;
}

void Step(TweenState& tween, double delta) {
  if (!tween.started) {
    tween.waited += delta;
    if (!ReachedDuration(tween.waited, tween.delay)) return;
    delta = std::max(0.0, tween.waited - tween.delay);  // the rest of the frame counts already
    Start(tween);
  }
  tween.elapsed += delta;
  if (RunLoops(tween)) {
    Finish(tween);
    return;
  }
  if (tween.value) {
    tween.value->Apply(Evaluate(tween.ease, LoopProgress(tween)), tween.snapping);
  }
  if (tween.onUpdate) tween.onUpdate();
}

}  // namespace

TweenService::TweenService() : EngineService({FramePhase::AfterTimers}, ServiceOrder::Tweens) {}

std::shared_ptr<TweenState> TweenService::Add(Object* target, std::unique_ptr<TweenValue> value,
                                              float duration) {
  auto tween = std::make_shared<TweenState>();
  tween->target = target;
  tween->bound = target != nullptr;
  tween->value = std::move(value);
  tween->duration = std::max(0.0f, duration);
  tween->createdFrame = Time::frameCount();
  tweens_.push_back(tween);
  return tween;
}

int TweenService::Kill(const Object& target, bool complete) {
  int killed = 0;
  // Completion callbacks may add tweens; those are not part of this kill.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& tween = *tweens_[i];
    if (tween.finished || !tween.bound || tween.target.Get() != &target) continue;
    Kill(tween, complete);
    ++killed;
  }
  return killed;
}

void TweenService::Kill(TweenState& tween, bool complete) {
  if (!tween.alive()) {
    tween.finished = true;
    return;
  }
  if (complete) {
    Finish(tween);
  } else {
    tween.finished = true;
  }
}

void TweenService::OnPhase(FramePhase) {
  // Summed on the engine's double clocks: float frame times would drift over a long tween.
  const TimeState& time = Engine::Current().time();
  const double scaled = time.deltaTime;
  const double unscaled = time.unscaledDeltaTime;
  const int frame = time.frameCount;
  // By index and up to the count at the start: callbacks add tweens, which wait for the next
  // frame. The states live on the heap, so a reference survives the vector growing.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenState& tween = *tweens_[i];
    if (tween.createdFrame == frame) continue;
    // Checked on every step, also during the delay: a tween never touches a destroyed target
    // and never calls back for it.
    if (!tween.alive()) {
      tween.finished = true;
      continue;
    }
    Step(tween, tween.independentOfTimeScale ? unscaled : scaled);
  }
  std::erase_if(tweens_, [](const auto& tween) { return tween->finished; });
}

std::size_t TweenService::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                                [](const auto& tween) { return tween->alive(); }));
}

}  // namespace engine
