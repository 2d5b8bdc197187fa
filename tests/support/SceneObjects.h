#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine::testing {

// A live object by name, active or not; the test fails when there is none.
inline GameObject& Named(std::string_view name) {
  if (GameObject* object = Engine::Current().world().FindNamed(name)) return *object;
  ADD_FAILURE() << "no object named " << name;
  std::abort();
}

// A component of the named object; the test fails when it has none.
template <typename T>
T& Get(std::string_view name) {
  T* found = Named(name).GetComponent<T>();
  if (!found) {
    ADD_FAILURE() << name << " has no such component";
    std::abort();
  }
  return *found;
}

}  // namespace engine::testing
