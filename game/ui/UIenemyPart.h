#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/presentation/ScaleAnimation.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// One enemy icon of the HUD: it pops in when the run starts and lights up when its enemy dies.
class UIenemyPart : public engine::Behaviour {
 public:
  // Fades the icon in and pops it.
  void Init();
  // Marks the icon's enemy as killed.
  void EnableIcon();

  static void Reflect(engine::TypeBuilder<UIenemyPart>& type);

 private:
  engine::Color _enabledColor = engine::Colors::white;
  engine::Ref<engine::Image> _iconImage;
  engine::Ref<ScaleAnimation> _scaleAnimation;
};

}  // namespace game
