/*
 * Plays an enemy icon's entrance and later recolours it, popping it both times with the same
 * one-shot animation.
 */
#include "game/ui/UIenemyPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {

void UIenemyPart::Init() {
  _iconImage = gameObject().GetComponent<engine::Image>();
  _scaleAnimation = gameObject().GetComponent<ScaleAnimation>();
  engine::Tweens::Fade(*_iconImage, 1.0f, 0.1f);
  _scaleAnimation->PlayOnce();
}

void UIenemyPart::EnableIcon() {
  // Init has to run first, since it fills both references used here.
  _iconImage->color(_enabledColor);
  _scaleAnimation->PlayOnce();
}

void UIenemyPart::Reflect(engine::TypeBuilder<UIenemyPart>& type) {
  type.Field("_enabledColor", &UIenemyPart::_enabledColor);
}

namespace {
const engine::ComponentRegistration<UIenemyPart> registration{"UIenemyPart"};
}

}  // namespace game
