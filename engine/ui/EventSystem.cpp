/*
 * Turns the frame's touches into press, drag, release and click calls on interface elements. The
 * input phase first refits the root canvases, then routes each touch by its phase. A press
 * raycasts for the element that takes it and records that element in `pressed_` under the finger's
 * id; later moves and the release look it up there, so the target stays the same wherever the
 * finger goes. Enabled canvases are held in `canvases_`, and nested ones are filtered out whenever
 * the roots are needed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

// Handlers are behaviours; a disabled one, or one on an inactive object, hears nothing.
template <typename Handler>
bool Hears(const Handler& handler) {
  // A cross-cast: the handler interfaces do not derive from Behaviour, so the cast goes through
  // the whole object. A handler that is no Behaviour gives null and hears nothing.
  const auto* behaviour = dynamic_cast<const Behaviour*>(&handler);
  return behaviour && behaviour->isActiveAndEnabled();
}

template <typename Handler>
bool HasHandler(const GameObject& object) {
  const std::vector<Handler*> handlers = object.GetComponents<Handler>();
  return std::any_of(handlers.begin(), handlers.end(),
                     [](const Handler* handler) { return Hears(*handler); });
}

bool TakesPointer(const GameObject& object) {
  return HasHandler<IPointerDownHandler>(object) || HasHandler<IDragHandler>(object) ||
         HasHandler<IPointerUpHandler>(object) || HasHandler<IPointerClickHandler>(object);
}

// Each handler is checked as its turn comes, since an earlier one may switch it off.
template <typename Handler>
void Deliver(const Ref<GameObject>& target, void (Handler::*callback)(const PointerEventData&),
             const PointerEventData& eventData) {
  const GameObject* object = target.Get();
  // A press that landed on no element is tracked too, with an empty target, and its events end
  // here.
  if (!object) return;
  for (Handler* handler : object->GetComponents<Handler>()) {
    if (Hears(*handler)) (handler->*callback)(eventData);
  }
}

}  // namespace

EventSystem::EventSystem() : EngineService({FramePhase::Input}, ServiceOrder::Interface) {
  Engine::Current().Service<InputService>();
}

EventSystem& EventSystem::current() {
  return Engine::Current().Service<EventSystem>();
}

void EventSystem::AddCanvas(Canvas& canvas) {
  canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : canvases_) {
    if (canvas->isRootCanvas()) roots.push_back(canvas);
  }
  return roots;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) {
  results.clear();
  const std::vector<Canvas*> roots = RootCanvases();
  // Hit tests depend on how a canvas is fitted, so a raycast asked for between input points must
  // refit first too.
  for (Canvas* canvas : roots) canvas->Refresh();
  RaycastGraphics(roots, eventData.position, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
  PointerEventData eventData;
  eventData.position = screenPoint;
  std::vector<RaycastResult> results;
  RaycastAll(eventData, results);
  return results;
}

void EventSystem::OnPhase(FramePhase /*phase*/) {
  for (Canvas* canvas : RootCanvases()) canvas->Refresh();
  // The mouse's left button reaches the interface as a finger, through the touches.
  RouteTouches();
}

void EventSystem::RouteTouches() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
        Move(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
        Release(touch.fingerId, touch.position, true);
        break;
      case TouchPhase::Canceled:
        // A cancelled touch still gets its pointer-up, so a handler can undo its pressed state,
        // but no click.
        Release(touch.fingerId, touch.position, false);
        break;
      case TouchPhase::Stationary:
        break;
    }
  }
}

// Only the topmost hit is followed upwards. If neither it nor a parent takes the pointer the
// answer is null, even when a lower hit would take it: a plain picture over a button keeps presses
// from the button.
GameObject* EventSystem::ElementAt(const Vector2& position) {
  PointerEventData probe;
  probe.position = position;
  RaycastAll(probe, hits_);
  if (hits_.empty()) return nullptr;
  for (Transform* at = &hits_.front().gameObject->transform(); at; at = at->parent()) {
    if (TakesPointer(at->gameObject())) return &at->gameObject();
  }
  return nullptr;
}

void EventSystem::Press(int pointerId, const Vector2& position) {
  PointerEventData& eventData = pressed_[pointerId];
  // Finger ids can come round again, so the record is reset before it is filled: no delta or
  // target stays from an earlier press.
  eventData = PointerEventData{};
  eventData.pointerId = pointerId;
  eventData.position = position;
  eventData.pressPosition = position;
  eventData.pointerPress = ElementAt(position);
  Deliver(eventData.pointerPress, &IPointerDownHandler::OnPointerDown, eventData);
}

void EventSystem::Move(int pointerId, const Vector2& position) {
  auto found = pressed_.find(pointerId);
  if (found == pressed_.end()) return;
  PointerEventData& eventData = found->second;
  if (position == eventData.position) return;
  // The delta needs the old position, so it comes before the overwrite: from (100, 200) to (110,
  // 195) it is (10, -5).
  eventData.delta = position - eventData.position;
  eventData.position = position;
  Deliver(eventData.pointerPress, &IDragHandler::OnDrag, eventData);
}

void EventSystem::Release(int pointerId, const Vector2& position, bool mayClick) {
  auto found = pressed_.find(pointerId);
  if (found == pressed_.end()) return;
  // Copied out and erased before any handler runs: the finger no longer counts as pressed during
  // the calls, and the click still has its data.
  PointerEventData eventData = found->second;
  pressed_.erase(found);
  eventData.delta = position - eventData.position;
  eventData.position = position;
  Deliver(eventData.pointerPress, &IPointerUpHandler::OnPointerUp, eventData);
  // The raycast runs after the pointer-up handlers, so an element they hide gets no click. The
  // target is tested first because an empty one would equal the null of a release over nothing.
  if (mayClick && eventData.pointerPress && ElementAt(position) == eventData.pointerPress.Get())
    Deliver(eventData.pointerPress, &IPointerClickHandler::OnPointerClick, eventData);
}

}  // namespace engine
