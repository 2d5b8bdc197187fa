#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

// One input event with the frame whose input point applied it: what a recording keeps so that
// a replay feeds the same events at the same frames.
struct RecordedInput {
  int frame = 0;
  InputEvent event;
};

// [frame, "type", finger, x, y, button, "key"], positions as exact floats.
nlohmann::json ToJson(const RecordedInput& input);
// False, with what was expected, for anything else.
bool FromJson(const nlohmann::json& value, RecordedInput& input, std::string& expected);

}  // namespace engine
