/*
 * Writes a recorded event as a flat array of seven JSON values and reads it back, checking shape
 * and ranges. Both directions must agree on the position of each value. The enums travel as
 * numbers, so reordering either one changes what existing recordings mean.
 */
#include "engine/input/RecordedInput.h"

namespace engine {
namespace {

constexpr int kFields = 7;
constexpr const char* kExpected =
    "[frame, event type 0-8, finger, x, y, mouse button, key code] with whole numbers but x, y";

}  // namespace

nlohmann::json ToJson(const RecordedInput& input) {
  const InputEvent& event = input.event;
  return nlohmann::json::array({input.frame, static_cast<int>(event.type), event.finger,
                                event.position.x, event.position.y, event.button,
                                static_cast<int>(event.key)});
}

// Nothing is written to input until every check has passed, while expected is filled even on
// success.
bool FromJson(const nlohmann::json& value, RecordedInput& input, std::string& expected) {
  expected = kExpected;
  if (!value.is_array() || value.size() != kFields) return false;
  for (int i : {0, 1, 2, 5, 6})
    if (!value[i].is_number_integer()) return false;
  if (!value[3].is_number() || !value[4].is_number()) return false;
  const int type = value[1].get<int>();
  const int key = value[6].get<int>();
  // KeyUp is the highest type accepted, whereas Count is itself refused as a key.
  if (type < 0 || type > static_cast<int>(InputEventType::KeyUp) || key < 0 ||
      key >= static_cast<int>(KeyCode::Count) || value[0].get<int>() < 0)
    return false;
  input.frame = value[0].get<int>();
  input.event.type = static_cast<InputEventType>(type);
  input.event.finger = value[2].get<std::int64_t>();
  input.event.position = Vector2(value[3].get<float>(), value[4].get<float>());
  input.event.button = value[5].get<int>();
  input.event.key = static_cast<KeyCode>(key);
  return true;
}

}  // namespace engine
