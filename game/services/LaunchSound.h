#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// Plays a sound preset once, in the first frame its object's rigid body flies free: the whoosh of
// a stick leaving the character's hand, whichever way the release threw it. A stick that never
// leaves the hand (its thrower killed first) stays silent.
class LaunchSound : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<LaunchSound>& type);

 private:
  std::string _soundKey = "throw_sound";
  engine::Ref<engine::Rigidbody> _body;
};

}  // namespace game
