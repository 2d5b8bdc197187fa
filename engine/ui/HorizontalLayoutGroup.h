#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Lines up the rectangles of its active children from left to right in sibling order,
// `spacing` layout units apart: the row sits in the group's own rectangle by `childAlignment`
// and every child is centred on it vertically. Children keep their own sizes. It lines them
// up after the frame's updates, so a child added, resized or switched on during a frame is in
// place before the frame is drawn.
class HorizontalLayoutGroup final : public Behaviour {
 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };

  float spacing = 0.0f;
  Alignment childAlignment = Alignment::Center;

  void LateUpdate() override;
  // Places the children now.
  void Arrange();

  static void Reflect(TypeBuilder<HorizontalLayoutGroup>& type);
};

}  // namespace engine
