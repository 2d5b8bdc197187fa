/*
 * Turns SDL events into engine input and back by way of small paired helpers for positions, mouse
 * buttons and keys. InputEventFromSdl picks a helper by event type and gives nothing when the
 * helper finds no counterpart; SdlEventFromInput fills a zeroed SDL event with the fields the
 * first direction reads. No state is kept between calls, and both directions measure against the
 * current Screen size. A change to one helper needs the matching change in its partner, or pushed
 * events come back different.
 */
#include "engine/platform/SdlInputTranslation.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/Screen.h"

namespace engine {
namespace {

Vector2 ScreenSize() {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// Flips y because SDL counts it downwards: on an 800 by 600 screen, finger (0.25, 0.25) lands at
// (200, 450).
Vector2 FromFinger(float x, float y) {
  const Vector2 size = ScreenSize();
  return Vector2(x * size.x, (1.0f - y) * size.y);
}

// SDL gives the mouse in the window's units, which on a high-DPI display are several of the
// drawable's pixels each. Headless there is no window, and the mouse's units are the screen's.
Vector2 FromMouse(Uint32 windowId, int x, int y) {
  // Scale 1 is kept for window id 0, an id that finds no window, and a window reporting a zero
  // size, which also avoids dividing by zero.
  Vector2 scale(1.0f);
  if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int units[2] = {0, 0}, pixels[2] = {0, 0};
    SDL_GetWindowSize(window, &units[0], &units[1]);
    SDL_GL_GetDrawableSize(window, &pixels[0], &pixels[1]);
    if (units[0] > 0 && units[1] > 0 && pixels[0] > 0 && pixels[1] > 0)
      scale = Vector2(static_cast<float>(pixels[0]) / static_cast<float>(units[0]),
                      static_cast<float>(pixels[1]) / static_cast<float>(units[1]));
  }
  // Scaling comes before the flip because the screen height is in pixels: with 2 pixels per unit
  // and a height of 1200, y 100 becomes 1200 - 200 = 1000.
  return Vector2(static_cast<float>(x) * scale.x, ScreenSize().y - static_cast<float>(y) * scale.y);
}

struct MousePoint {
  int x;
  int y;
};

// Undoes FromMouse at scale 1 only, which fits pushed events since they name no window. Rounding
// to whole pixels loses the fraction, so 10.4 comes back as 10.
MousePoint ToMouse(Vector2 position) {
  return {static_cast<int>(std::lround(position.x)),
          static_cast<int>(std::lround(ScreenSize().y - position.y))};
}

// Everything but 1 and 2 becomes the left button, 0 among them.
Uint8 ToSdlButton(int button) {
  switch (button) {
    case 1:
      return SDL_BUTTON_RIGHT;
    case 2:
      return SDL_BUTTON_MIDDLE;
    default:
      return SDL_BUTTON_LEFT;
  }
}

// SDL's left, middle, right as the engine's 0, 2, 1; anything else is no button of ours.
int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Keys outside the letter and digit runs. Both directions search this list and take the first
// match, so a key or code listed twice could translate back differently; the array size has to
// grow with the entries.
constexpr std::array<std::pair<KeyCode, SDL_Keycode>, 15> kNamedKeys{{
    {KeyCode::Space, SDLK_SPACE},
    {KeyCode::Return, SDLK_RETURN},
    {KeyCode::Escape, SDLK_ESCAPE},
    {KeyCode::Backspace, SDLK_BACKSPACE},
    {KeyCode::Tab, SDLK_TAB},
    {KeyCode::LeftShift, SDLK_LSHIFT},
    {KeyCode::RightShift, SDLK_RSHIFT},
    {KeyCode::LeftControl, SDLK_LCTRL},
    {KeyCode::RightControl, SDLK_RCTRL},
    {KeyCode::LeftAlt, SDLK_LALT},
    {KeyCode::RightAlt, SDLK_RALT},
    {KeyCode::UpArrow, SDLK_UP},
    {KeyCode::DownArrow, SDLK_DOWN},
    {KeyCode::LeftArrow, SDLK_LEFT},
    {KeyCode::RightArrow, SDLK_RIGHT},
}};

int Offset(KeyCode key, KeyCode first) {
  return static_cast<int>(key) - static_cast<int>(first);
}

KeyCode FromSdlKey(SDL_Keycode key) {
  // A phone's back key is the game's Escape, as it is on every platform the game knows: it
  // opens and closes the pause menu.
  if (key == SDLK_AC_BACK) return KeyCode::Escape;
  // Relies on both sides numbering the letters in a row, and the digits likewise: SDLK_c is 2 past
  // SDLK_a and so becomes KeyCode::A + 2.
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  for (const auto& [ours, sdl] : kNamedKeys) {
    if (sdl == key) return ours;
  }
  return KeyCode::None;
}

SDL_Keycode ToSdlKey(KeyCode key) {
  if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + Offset(key, KeyCode::A);
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return SDLK_0 + Offset(key, KeyCode::Alpha0);
  for (const auto& [ours, sdl] : kNamedKeys) {
    if (ours == key) return sdl;
  }
  // Comes back through FromSdlKey as None, so an event pushed for an unlisted key yields no input.
  return SDLK_UNKNOWN;
}

std::optional<InputEvent> FromMouseButton(const SDL_MouseButtonEvent& button, InputEventType type) {
  if (button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  const int ours = FromSdlButton(button.button);
  if (ours < 0) return std::nullopt;
  return InputEvent{
      .type = type, .position = FromMouse(button.windowID, button.x, button.y), .button = ours};
}

std::optional<InputEvent> FromKey(const SDL_KeyboardEvent& key, InputEventType type) {
  const KeyCode ours = FromSdlKey(key.keysym.sym);
  if (ours == KeyCode::None) return std::nullopt;
  return InputEvent{.type = type, .key = ours};
}

}  // namespace

std::optional<InputEvent> InputEventFromSdl(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::FingerDown
                                  : event.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                               : InputEventType::FingerMove;
      return InputEvent{.type = type,
                        .finger = static_cast<std::int64_t>(event.tfinger.fingerId),
                        .position = FromFinger(event.tfinger.x, event.tfinger.y)};
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent{
          .type = InputEventType::MouseMove,
          .position = FromMouse(event.motion.windowID, event.motion.x, event.motion.y)};
    case SDL_MOUSEBUTTONDOWN:
      return FromMouseButton(event.button, InputEventType::MouseButtonDown);
    case SDL_MOUSEBUTTONUP:
      return FromMouseButton(event.button, InputEventType::MouseButtonUp);
    case SDL_KEYDOWN:
      return FromKey(event.key, InputEventType::KeyDown);
    case SDL_KEYUP:
      return FromKey(event.key, InputEventType::KeyUp);
    default:
      return std::nullopt;
  }
}

SDL_Event SdlEventFromInput(const InputEvent& input) {
  // Zeroing matters for the mouse: window id 0 makes FromMouse skip scaling, and a device id of 0
  // differs from SDL_TOUCH_MOUSEID, so the event is not dropped as a touch.
  SDL_Event event{};
  const Vector2 size = ScreenSize();
  const MousePoint mouse = ToMouse(input.position);
  switch (input.type) {
    case InputEventType::FingerDown:
    case InputEventType::FingerMove:
    case InputEventType::FingerUp:
      event.type = input.type == InputEventType::FingerDown ? SDL_FINGERDOWN
                   : input.type == InputEventType::FingerUp ? SDL_FINGERUP
                                                            : SDL_FINGERMOTION;
      event.tfinger.fingerId = static_cast<SDL_FingerID>(input.finger);
      // The inverse of FromFinger: y 450 on a 600 pixel screen gives 1 - 0.75 = 0.25. The screen
      // size must not be zero.
      event.tfinger.x = input.position.x / size.x;
      event.tfinger.y = 1.0f - input.position.y / size.y;
      event.tfinger.pressure = event.type == SDL_FINGERUP ? 0.0f : 1.0f;
      break;
    case InputEventType::MouseMove:
      event.type = SDL_MOUSEMOTION;
      event.motion.x = mouse.x;
      event.motion.y = mouse.y;
      break;
    case InputEventType::MouseButtonDown:
    case InputEventType::MouseButtonUp: {
      const bool down = input.type == InputEventType::MouseButtonDown;
      event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      event.button.button = ToSdlButton(input.button);
      event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = mouse.x;
      event.button.y = mouse.y;
      break;
    }
    case InputEventType::KeyDown:
    case InputEventType::KeyUp: {
      const bool down = input.type == InputEventType::KeyDown;
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = ToSdlKey(input.key);
      break;
    }
    // The event keeps type 0, which InputEventFromSdl answers with nothing.
    case InputEventType::TouchesCanceled:
      break;  // the platform's own decision, never sent through SDL
  }
  return event;
}

}  // namespace engine
