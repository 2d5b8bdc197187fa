/*
 * Runs a button's click callbacks, provided that both its own flag and the state inherited from
 * canvas groups allow it at the moment of the click.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable_ && CanvasGroup::Inherited(gameObject()).interactable;
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
  // A blocked click is dropped, not kept for later.
  if (IsInteractable()) onClick_.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& type) {
  type.Field("interactable", &Button::interactable_).Field("onClick", &Button::onClick_);
}

namespace {
const ComponentRegistration<Button> registration{"Button"};
}  // namespace

}  // namespace engine
