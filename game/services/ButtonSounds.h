#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// Gives every button of its scene, shown or still hidden, the click of one sound preset, so no
// button of the interface has to be bound to it by hand. The click plays after the button's own
// calls: the sound toggle that has just switched sound off stays silent, the one that switched it
// on answers. Touch areas that are no buttons to a player (the aiming area, the invisible panel
// that only cancels the testers' gesture) are listed as silent.
class ButtonSounds : public engine::Behaviour {
 public:
  void Start() override;

  static void Reflect(engine::TypeBuilder<ButtonSounds>& type);

 private:
  bool IsSilent(const engine::Button& button) const;

  std::string _soundKey = "button_sound";
  std::vector<engine::Ref<engine::Button>> _silentButtons;
};

}  // namespace game
