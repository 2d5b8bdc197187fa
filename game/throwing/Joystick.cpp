/*
 * Turns touches on the background into a deflection, x for across and z for up, whose length is at
 * most 1. A press counts as a drag, so the knob jumps to the finger at once. On release the knob
 * returns immediately, while the deflection itself glides to zero in FixedUpdate. Readers poll
 * Horizontal and Vertical for the result.
 */
#include "game/throwing/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

constexpr int kNoHighlight = -1;

// The quadrant highlight for a deflection, or none on an axis.
int HighlightFor(float x, float z) {
  // The results are indexes into joystickFocus: a deflection of x 0.5 and z -0.5 gives 2, the
  // lower right.
  if (x > 0.0f && z > 0.0f) return 1;
  if (x > 0.0f && z < 0.0f) return 2;
  if (x < 0.0f && z > 0.0f) return 0;
  if (x < 0.0f && z < 0.0f) return 3;
  return kNoHighlight;
}

}  // namespace

Joystick* Joystick::Current() {
  // Searches again whenever the remembered stick is gone, and gives null if there is none to find.
  if (!current) current = engine::FindObjectOfType<Joystick>();
  return current.Get();
}

void Joystick::Awake() {
  backgroundImage = gameObject().GetComponent<engine::Image>();
}

void Joystick::OnPointerDown(const engine::PointerEventData& eventData) {
  OnDrag(eventData);
}

void Joystick::OnDrag(const engine::PointerEventData& eventData) {
  engine::RectTransform& background = engine::RectTransform::Of(gameObject());
  engine::Vector2 local;
  // If the point cannot be converted, the last deflection stays in force.
  if (background.ScreenPointToLocalPoint(eventData.position, local)) {
    const engine::Rect area = background.rect();
    // Half the background's size is full deflection: on a width of 200, a local x of 50 gives 0.5,
    // and the knob moves 33 from the centre.
    inputVector = engine::Vector3(2.0f * local.x / area.width, 0.0f, 2.0f * local.y / area.height);
    // Keeps diagonals from being stronger than straight pushes: (1, 0, 1) becomes about (0.71, 0,
    // 0.71).
    if (glm::length(inputVector) > 1.0f) inputVector = glm::normalize(inputVector);
    if (joystickImage)
      engine::RectTransform::Of(joystickImage->gameObject())
          .anchoredPosition(engine::Vector2(inputVector.x * area.width / 3.0f,
                                            inputVector.z * area.height / 3.0f));
  }
  FocusJoystick();
}

void Joystick::OnPointerUp(const engine::PointerEventData&) {
  dropToZero = true;
  if (joystickImage)
    engine::RectTransform::Of(joystickImage->gameObject()).anchoredPosition(engine::Vector2(0.0f));
  ShowOnly(kNoHighlight);
}

void Joystick::FocusJoystick() {
  const int chosen = HighlightFor(inputVector.x, inputVector.z);
  if (chosen != kNoHighlight) {
    ShowOnly(chosen);
    return;
  }
  // On an axis the first highlight keeps whatever it showed; the others go out.
  for (std::size_t i = 1; i < joystickFocus.size(); ++i)
    if (engine::Image* highlight = joystickFocus[i].Get()) highlight->enabled(false);
}

void Joystick::ShowOnly(int highlight) {
  // With kNoHighlight no index matches, so all the highlights go out.
  for (std::size_t i = 0; i < joystickFocus.size(); ++i)
    if (engine::Image* image = joystickFocus[i].Get())
      image->enabled(static_cast<int>(i) == highlight);
}

void Joystick::FixedUpdate() {
  if (!dropToZero) return;
  // At a drop speed of 2 a full deflection fades in about half a second. The flag is cleared on
  // the step that finds the deflection already at zero.
  if (glm::length(inputVector) > 0.0f)
    inputVector = engine::MoveTowards(inputVector, engine::Vector3(0.0f),
                                      dropSpeed * engine::Time::deltaTime());
  else
    dropToZero = false;
}

float Joystick::Horizontal() const {
  // Each direction decides for itself: a stick pushed straight up, with x exactly 0, still takes
  // its horizontal value from the input axis.
  return inputVector.x != 0.0f ? inputVector.x : engine::Input::GetAxis("Horizontal");
}

float Joystick::Vertical() const {
  return inputVector.z != 0.0f ? inputVector.z : engine::Input::GetAxis("Vertical");
}

void Joystick::Reflect(engine::TypeBuilder<Joystick>& type) {
  type.Field("joystickFocus", &Joystick::joystickFocus)
      .Field("joystickImage", &Joystick::joystickImage)
      .Field("inputVector", &Joystick::inputVector);
}

namespace {
const engine::ComponentRegistration<Joystick> registration{"Joystick"};
}

}  // namespace game
