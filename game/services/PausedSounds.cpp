/*
 * Keeps the list of paused sources between a Pause and the next Resume. The flag makes repeated
 * calls do nothing, so pauses do not nest: after two Pauses, one Resume restarts the sounds.
 */
#include "game/services/PausedSounds.h"

#include "engine/core/Lifetime.h"

namespace game {

void PausedSounds::Pause() {
  if (paused_) return;
  paused_ = true;
  for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
    if (!source->isPlaying()) continue;
    source->Pause();
    sources_.emplace_back(source);
  }
}

void PausedSounds::Resume() {
  if (!paused_) return;
  paused_ = false;
  for (const engine::Ref<engine::AudioSource>& source : sources_)
    if (engine::AudioSource* alive = source.Get()) alive->UnPause();
  sources_.clear();
}

}  // namespace game
