#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a behaviour implements to hear about the pointers pressing its element. The
// element that takes a press is the first object, from the topmost element under the pointer
// up through its parents, with an enabled behaviour implementing any of them; it then hears
// that pointer's drag and release wherever the pointer goes.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Every move of the pointer while it presses the element.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A press released over the element that took it; a cancelled touch never clicks.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
