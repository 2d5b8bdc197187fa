#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// What the gunmen shoot at: the player's character, as much of it as the road needs to know.
class ShotTarget : public engine::Behaviour {
 public:
  bool killed = false;

  // A bullet reached it. It dies only while it stands up to throw.
  virtual void KillPLayer() = 0;
};

}  // namespace game
