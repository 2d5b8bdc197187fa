#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A screen-space overlay: the root of an interface drawn over the game, in screen pixels. A
// root canvas (one inside no other canvas, at the root of its scene) fills the screen; its
// CanvasScaler, when it has one, sets how many pixels a layout unit is. Everything under it
// draws in hierarchy order, later siblings over earlier ones and children over their parent;
// root canvases draw in `sortingOrder`, higher over lower, and when equal the later created
// on top. A canvas inside another is only a group of its elements.
class Canvas final : public Behaviour {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void sortingOrder(int value) { sortingOrder_ = value; }
  // Screen pixels per layout unit.
  float scaleFactor() const { return scaleFactor_; }
  bool isRootCanvas() const;

  // Fits a root canvas to the screen again if the screen or the scaler changed since the last
  // time; the event system does this at every input point.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Canvas>& type);

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1.0f;
  bool fitted_ = false;
  Vector2 fittedScreen_{0.0f};
};

}  // namespace engine
