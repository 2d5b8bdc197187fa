#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ColorAnimation.h"
#include "game/presentation/ScaleAnimation.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// One cell of the HUD's level-progress bar: its sprite and width tell a won level, the level
// being played (which pulses), the levels still ahead and the boss level apart.
class UILevelPart : public engine::Behaviour {
 public:
  enum class PreparationType { current = 0, passed = 1, unpassed = 2, boss = 3 };

  // Sprite names.
  std::string currentLevel;
  std::string passedLevel;
  std::string unpassedLevel;
  std::string bossLevel;
  float withForSimpleLevels = 45.0f;
  float withForBossLevels = 170.0f;

  void Init(PreparationType type);
  // Pulses in size and colour: the cell of the level being played.
  void Highlight();

  static void Reflect(engine::TypeBuilder<UILevelPart>& type);

 private:
  engine::Ref<ScaleAnimation> _scaleAnimation;
  engine::Ref<ColorAnimation> _colorAnimation;
  engine::Ref<engine::Image> _image;
  engine::Ref<engine::RectTransform> _transform;
};

}  // namespace game
