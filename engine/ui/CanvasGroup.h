#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;
template <typename T>
class TypeBuilder;

// What the canvas groups above an element, its own included, say about it.
struct CanvasGroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Settings for a whole part of an interface at once: an opacity that multiplies down through
// every group below, whether its buttons can be used, and whether its elements take the
// pointer at all. A group faded out to alpha 0 takes no pointer either, whatever it says about
// raycasts. A disabled group has no say.
class CanvasGroup final : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  // Clamped to 0..1; tweens that overshoot do not make a panel more than opaque.
  void alpha(float value);
  bool interactable() const { return interactable_; }
  void interactable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void blocksRaycasts(bool value) { blocksRaycasts_ = value; }

  // The alphas of the enabled groups on `object` and its ancestors multiplied; interactable
  // and blocking raycasts only when every one of them is.
  static CanvasGroupState Inherited(const GameObject& object);

  static void Reflect(TypeBuilder<CanvasGroup>& type);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

}  // namespace engine
