#pragma once

#include <map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

// Routes the pointers (each touch, and the left mouse button) to the interface at the input
// point of every frame, after Input has taken in the frame's events. A press goes to the
// element that takes it (see PointerHandlers.h) under the topmost element at the point;
// that element then hears every move of the pointer as a drag and its release, wherever the
// pointer is by then, and a click when the release is over the element that took the press
// again. Several fingers are several pointers, each with its own press.
class EventSystem final : public EngineService {
 public:
  // Starts Input first, so each frame's touches are in before they are routed.
  EventSystem();

  static EventSystem& current();

  void OnPhase(FramePhase phase) override;

  // Every interface element under the pointer's position, topmost first; `results` is emptied
  // first. See RaycastGraphics for what counts.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint);

  // Canvases announce themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

 private:
  void RouteTouches();
  void Press(int pointerId, const Vector2& position);
  void Move(int pointerId, const Vector2& position);
  void Release(int pointerId, const Vector2& position, bool mayClick);
  // The element that takes a pointer at `position`, if any.
  GameObject* ElementAt(const Vector2& position);
  std::vector<Canvas*> RootCanvases() const;

  std::vector<Canvas*> canvases_;
  std::map<int, PointerEventData> pressed_;  // by pointer id
  std::vector<RaycastResult> hits_;
};

}  // namespace engine
