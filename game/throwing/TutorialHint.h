#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DynamiteBox;

// Shows the tutorial hand over the aiming area on the game's first level, from the start of the
// run until the player takes the first stick; after that, and on every other level, it stays
// hidden.
class TutorialHint : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<TutorialHint>& type);

 private:
  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::GameObject> menu;  // the hand waits while the main menu is up
  engine::Ref<DynamiteBox> box;
  std::string level = "1_1";
  bool done_ = false;
};

}  // namespace game
