#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {

void UIPanel::SwitchPanel(bool state) {
  if (!_panel) _panel = gameObject().GetComponent<engine::CanvasGroup>();
  if (_isWindowOpen == state) return;
  if (_panel) engine::Tweens::Fade(*_panel, state ? 1.0f : 0.0f, timeToSwitch).SetUpdate(true);
  _isWindowOpen = state;
}

void UIPanel::Reflect(engine::TypeBuilder<UIPanel>& type) {
  type.Field("timeToSwitch", &UIPanel::timeToSwitch)
      .Field("_panel", &UIPanel::_panel)
      .Method("SwitchPanel", &UIPanel::SwitchPanel);
}

namespace {
const engine::ComponentRegistration<UIPanel> registration{"UIPanel"};
}

}  // namespace game
