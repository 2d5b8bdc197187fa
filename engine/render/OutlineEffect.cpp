/*
 * Gathers the objects to outline afresh on each call by walking the enabled markers, and keeps no
 * list between calls.
 */
#include "engine/render/OutlineEffect.h"

#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/OutlineMarker.h"

namespace engine {

std::vector<GameObject*> OutlineEffect::OutlinedObjects() const {
  std::vector<GameObject*> outlined;
  if (!isActiveAndEnabled()) return outlined;
  for (OutlineMarker* marker : FindObjectsOfType<OutlineMarker>()) {
    if (!marker->isActiveAndEnabled()) continue;
    // Markers of one object come together; a second marker adds nothing.
    GameObject* object = &marker->gameObject();
    // Comparing with the last entry alone relies on that grouping: markers on A, A, B give A, B.
    if (outlined.empty() || outlined.back() != object) outlined.push_back(object);
  }
  return outlined;
}

void OutlineEffect::Reflect(TypeBuilder<OutlineEffect>& type) {
  type.Field("fillAmount", &OutlineEffect::fillAmount_);
}

namespace {
const ComponentRegistration<OutlineEffect> registration{"OutlineEffect"};
}  // namespace

}  // namespace engine
