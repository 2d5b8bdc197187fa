/*
 * Folds the settings of the enabled canvas groups from an object up to its root into one state,
 * and keeps an alpha set through the setter within 0..1.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void CanvasGroup::alpha(float value) {
  alpha_ = std::clamp(value, 0.0f, 1.0f);
}

CanvasGroupState CanvasGroup::Inherited(const GameObject& object) {
  CanvasGroupState state;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    for (const CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      // Two nested groups at 0.5 leave 0.25. A product of 0 does not clear blocksRaycasts here;
      // the raycaster tests alpha for itself.
      state.alpha *= group->alpha_;
      state.interactable = state.interactable && group->interactable_;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts_;
    }
  }
  return state;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
  type.Field("alpha", &CanvasGroup::alpha_)
      .Field("interactable", &CanvasGroup::interactable_)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

namespace {
const ComponentRegistration<CanvasGroup> registration{"CanvasGroup"};
}  // namespace

}  // namespace engine
