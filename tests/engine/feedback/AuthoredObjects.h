#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"

namespace engine::authored {

// Builds the objects of an authored file held in memory, through the real content reader, as
// a scene's objects are built. Returns the first root, or null with the reader's error line.
inline GameObject* Build(std::string_view json) {
  return Instantiate(std::make_shared<const Template>(
      "feedback.json", nlohmann::json::parse(json, nullptr, true, true)));
}

// A live object by name; the test fails when there is none.
inline GameObject& Named(std::string_view name) {
  for (GameObject* object : ActiveObjects()) {
    if (object->name() == name) return *object;
  }
  ADD_FAILURE() << "no object named " << name;
  std::abort();
}

template <typename T>
T& Get(std::string_view name) {
  T* component = Named(name).GetComponent<T>();
  if (!component) {
    ADD_FAILURE() << name << " has no such component";
    std::abort();
  }
  return *component;
}

}  // namespace engine::authored
