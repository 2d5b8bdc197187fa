#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Vector.h"

namespace game {

// The moments of an attempt that the road, the enemies and the stick announce and the
// interface shows (and the other way round for a result screen), so that neither side includes
// the other. Each is raised where the moment happens, and listeners hear it at once, in the
// same frame and order as a direct call would.
struct RunEvents {
  // The kill with this index (0 for the first of the attempt).
  static engine::Signal<int>& EnemyKilled();
  // A bullet stopped on the player's shield, at this place.
  static engine::Signal<const engine::Vector3&>& ShieldHit();
  // The attempt is won (every enemy down) or lost (no sticks left, the player shot); the
  // interface opens its result screen unless one is open already.
  static engine::Signal<>& LevelWon();
  static engine::Signal<>& LevelLost();
  // A result screen has opened: the attempt is over for everyone still playing it.
  static engine::Signal<>& ResultOpened();
  // The interface fades out while a stick flies to an obstacle and back in afterwards.
  static engine::Signal<bool, float>& InterfaceShown();
  // Money was paid outside a result screen (an ad's reward): the counters show it again.
  static engine::Signal<>& MoneyChanged();
};

}  // namespace game
