#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;
template <typename T>
class TypeBuilder;

// The screen effect that draws outlines round every marked object. Its enabled flag shows or
// hides all outlines at once; the fill amount is how much of each outline is filled in.
class OutlineEffect : public Behaviour {
 public:
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float value) { fillAmount_ = value; }

  // The objects outlined now: those with an enabled OutlineMarker on an active object, in
  // creation order; none while the effect itself is off.
  std::vector<GameObject*> OutlinedObjects() const;

  static void Reflect(TypeBuilder<OutlineEffect>& type);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
