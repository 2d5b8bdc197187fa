/*
 * Holds one shared signal per event, each a function-local static built on the first call and
 * handed out by reference. Whichever side asks first creates it, so announcers and listeners do
 * not depend on the order in which source files are initialised.
 */
#include "game/flow/RunEvents.h"

namespace game {

engine::Signal<int>& RunEvents::EnemyKilled() {
  static engine::Signal<int> signal;
  return signal;
}

engine::Signal<const engine::Vector3&>& RunEvents::ShieldHit() {
  static engine::Signal<const engine::Vector3&> signal;
  return signal;
}

engine::Signal<>& RunEvents::LevelWon() {
  static engine::Signal<> signal;
  return signal;
}

engine::Signal<>& RunEvents::LevelLost() {
  static engine::Signal<> signal;
  return signal;
}

engine::Signal<>& RunEvents::ResultOpened() {
  static engine::Signal<> signal;
  return signal;
}

engine::Signal<bool, float>& RunEvents::InterfaceShown() {
  static engine::Signal<bool, float> signal;
  return signal;
}

engine::Signal<>& RunEvents::MoneyChanged() {
  static engine::Signal<> signal;
  return signal;
}

}  // namespace game
