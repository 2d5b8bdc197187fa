#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// An on-screen stick: the knob follows the finger inside the background, the quadrant under
// the finger lights up, and Horizontal()/Vertical() give -1..1, or the named input axes while
// the stick rests.
class Joystick : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
 public:
  // Highlights: 0 upper left, 1 upper right, 2 lower right, 3 lower left.
  std::vector<engine::Ref<engine::Image>> joystickFocus;
  engine::Ref<engine::Image> joystickImage;

  static Joystick* Current();

  void Awake() override;
  void FixedUpdate() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  void FocusJoystick();
  float Horizontal() const;
  float Vertical() const;

  static void Reflect(engine::TypeBuilder<Joystick>& type);

 private:
  void ShowOnly(int highlight);

  static inline engine::Ref<Joystick> current;
  bool dropToZero = false;
  const float dropSpeed = 2.0f;
  engine::Ref<engine::Image> backgroundImage;
  engine::Vector3 inputVector{0.0f};
};

}  // namespace game
