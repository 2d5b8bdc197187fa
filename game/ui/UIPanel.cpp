/*
 * Fades a whole panel through one canvas group, found on first need and then kept.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {

engine::CanvasGroup* UIPanel::Group() {
  if (!_panel) _panel = gameObject().GetComponent<engine::CanvasGroup>();
  return _panel.Get();
}

void UIPanel::SwitchPanel(bool state) {
  engine::CanvasGroup* group = Group();
  if (_isWindowOpen == state) return;
  if (group) engine::Tweens::Fade(*group, state ? 1.0f : 0.0f, timeToSwitch).SetUpdate(true);
  // Set as the fade starts, not when it ends, so the opposite state can be asked for in mid-fade.
  // Without a group the state still changes.
  _isWindowOpen = state;
}

void UIPanel::StopTakingTaps() {
  // A panel authored without a group gets one, which changes nothing else.
  if (!Group()) _panel = &gameObject().AddComponent<engine::CanvasGroup>();
  // Set by now: either Group found one or the line above added it.
  _panel->interactable(false);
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
