#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// Whether a component is a T, answered once per registered component type instead of a
// dynamic_cast at every component a find passes. T may also be an interface a component
// implements.
template <typename T>
bool IsComponentOf(const Component& component) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    const TypeInfo* type = component.type();
    if (!type) return dynamic_cast<const T*>(&component) != nullptr;
    static std::unordered_map<const TypeInfo*, bool> known;
    auto [entry, added] = known.try_emplace(type, false);
    if (added) entry->second = dynamic_cast<const T*>(&component) != nullptr;
    return entry->second;
  }
}

}  // namespace engine
