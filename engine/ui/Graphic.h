#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class RectTransform;
template <typename T>
class TypeBuilder;

// Something an interface draws in its element's rectangle, with a colour, and which may take
// the pointer there. Images and text labels are graphics; a bare Graphic draws nothing and
// serves as an invisible area that takes the pointer.
class Graphic : public Behaviour {
 public:
  Graphic() = default;

  const Color& color() const { return color_; }
  void color(const Color& value) { color_ = value; }
  // Whether a pointer over this graphic lands on it; when false the pointer goes through to
  // whatever lies below.
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform& rectTransform() const;
  // The nearest canvas above, the own object's included; null when the graphic is on none.
  Canvas* canvas() const;

  // Whether this graphic on its own takes a pointer at a screen point: it is enabled on an
  // active object, a raycast target, and its rectangle covers the point. Canvas groups are for
  // the raycaster to apply.
  bool Raycast(const Vector2& screenPoint) const;

  static void Reflect(TypeBuilder<Graphic>& type);

 protected:
  explicit Graphic(const Color& color) : color_(color) {}

 private:
  Color color_ = Colors::white;
  bool raycastTarget_ = true;
};

}  // namespace engine
