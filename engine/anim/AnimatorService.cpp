/*
 * Keeps a list of weakly known animators and, in the Animation phase, advances those still alive,
 * active and enabled by the frame's delta time.
 */
#include "engine/anim/AnimatorService.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

AnimatorService::AnimatorService()
    : EngineService({FramePhase::Animation}, ServiceOrder::Animators) {}

void AnimatorService::Add(Animator& animator) {
  // Adding an animator twice moves it to the end instead of advancing it twice a frame.
  Remove(animator);
  animators_.push_back(Ref<Animator>(animator));
}

void AnimatorService::Remove(const Animator& animator) {
  std::erase_if(animators_,
                [&](const Ref<Animator>& known) { return !known || known.Get() == &animator; });
}

void AnimatorService::OnPhase(FramePhase) {
  const float delta = Time::deltaTime();
  // An animator enabled by an event below starts with the next frame.
  const std::size_t count = animators_.size();
  // Events may also shorten the list, so the current size is tested besides the starting count.
  for (std::size_t i = 0; i < count && i < animators_.size(); ++i) {
    Ref<Animator> animator = animators_[i];
    if (Animator* live = animator.Get(); live && live->isActiveAndEnabled()) live->Advance(delta);
  }
}

}  // namespace engine
