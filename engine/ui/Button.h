#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Runs its authored `onClick` callbacks when clicked, while it is interactable. It takes the
// pointer through a graphic on its own object or below it.
class Button final : public Behaviour, public IPointerClickHandler {
 public:
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  // Interactable itself and inside no canvas group that says otherwise.
  bool IsInteractable() const;

  AuthoredEvent& onClick() { return onClick_; }

  void OnPointerClick(const PointerEventData& eventData) override;

  static void Reflect(TypeBuilder<Button>& type);

 private:
  bool interactable_ = true;
  AuthoredEvent onClick_;
};

}  // namespace engine
