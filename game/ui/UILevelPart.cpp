/*
 * Dresses one progress-bar cell by the kind it is given. Init finds the image and rect on its own
 * object, picks the sprite, and sets the size last, once the kind has settled the width. The cell
 * being played also starts both animations through Highlight.
 */
#include "game/ui/UILevelPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void UILevelPart::Init(PreparationType type) {
  _image = gameObject().GetComponent<engine::Image>();
  _transform = &engine::RectTransform::Of(gameObject());
  // Three of the four kinds keep this width and only boss replaces it: with the default fields a
  // boss cell is 170 wide, the others 45.
  float width = withForSimpleLevels;
  switch (type) {
    case PreparationType::current:
      _image->sprite(currentLevel);
      Highlight();
      break;
    case PreparationType::passed:
      _image->sprite(passedLevel);
      break;
    case PreparationType::unpassed:
      _image->sprite(unpassedLevel);
      break;
    case PreparationType::boss:
      _image->sprite(bossLevel);
      width = withForBossLevels;
      break;
  }
  _transform->sizeDelta({width, 200.0f});
}

void UILevelPart::Highlight() {
  // Both animations come from content, unlike the image and rect, which Init looks up.
  _scaleAnimation->Animate(true);
  _colorAnimation->Animate(true);
}

void UILevelPart::Reflect(engine::TypeBuilder<UILevelPart>& type) {
  type.Field("currentLevel", &UILevelPart::currentLevel)
      .Field("passedLevel", &UILevelPart::passedLevel)
      .Field("unpassedLevel", &UILevelPart::unpassedLevel)
      .Field("bossLevel", &UILevelPart::bossLevel)
      .Field("_scaleAnimation", &UILevelPart::_scaleAnimation)
      .Field("_colorAnimation", &UILevelPart::_colorAnimation)
      .Field("withForSimpleLevels", &UILevelPart::withForSimpleLevels)
      .Field("withForBossLevels", &UILevelPart::withForBossLevels);
}

namespace {
const engine::ComponentRegistration<UILevelPart> registration{"UILevelPart"};
}

}  // namespace game
