#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "tests/support/SceneObjects.h"

namespace engine::authored {

// Builds the objects of an authored file held in memory, through the real content reader, as
// a scene's objects are built. Returns the first root, or null with the reader's error line.
inline GameObject* Build(std::string_view json) {
  return Instantiate(std::make_shared<const Template>(
      "feedback.json", nlohmann::json::parse(json, nullptr, true, true)));
}

using testing::Get;
using testing::Named;

}  // namespace engine::authored
