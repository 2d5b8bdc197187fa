#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/ComponentTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// A group that lets the pointer through, or that has faded out completely: nobody taps what
// they cannot see, and a closed panel must not swallow taps meant for what lies around it.
bool StopsRaycasts(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!IsComponentOf<CanvasGroup>(*component)) continue;
    const auto& group = static_cast<const CanvasGroup&>(*component);
    if (group.isActiveAndEnabled() && (!group.blocksRaycasts() || group.alpha() <= 0.0f))
      return true;
  }
  return false;
}

// In draw order, so each hit lies over the ones before it.
void CollectHits(GameObject& object, const Vector2& screenPoint, std::vector<RaycastResult>& hits) {
  if (!object.activeSelf() || StopsRaycasts(object)) return;
  // By index: a graphic without a RectTransform gets one on its first test.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    const Component& component = *object.components()[i];
    if (IsComponentOf<Graphic>(component) &&
        static_cast<const Graphic&>(component).Raycast(screenPoint))
      hits.push_back({Ref<GameObject>(object)});
  }
  for (Transform* child : object.transform().children())
    CollectHits(child->gameObject(), screenPoint, hits);
}

}  // namespace

void RaycastGraphics(std::vector<Canvas*> canvases, const Vector2& screenPoint,
                     std::vector<RaycastResult>& results) {
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return std::tuple(a->sortingOrder(), a->creationSerial()) <
           std::tuple(b->sortingOrder(), b->creationSerial());
  });
  std::vector<RaycastResult> hits;
  for (Canvas* canvas : canvases) CollectHits(canvas->gameObject(), screenPoint, hits);
  results.insert(results.end(), hits.rbegin(), hits.rend());
}

}  // namespace engine
