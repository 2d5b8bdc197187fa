#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace game {

// The game's sounds held where they are while the game is paused, by the pause menu or by a
// full-screen ad: Pause stops every source that is playing at its place, Resume lets those same
// sources go on. A source that went away meanwhile (its scene was loaded again) is skipped, and
// one that was silent is left silent.
class PausedSounds {
 public:
  void Pause();
  void Resume();
  bool paused() const { return paused_; }

 private:
  std::vector<engine::Ref<engine::AudioSource>> sources_;
  bool paused_ = false;
};

}  // namespace game
