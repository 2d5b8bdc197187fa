#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

// Whether a component is a T, answered once per registered component type: GameObject's
// GetComponent asks dynamic_cast of every component it passes, which costs too much in the
// raycast, where it runs for every element of every canvas at every press.
template <typename T>
bool IsComponentOf(const Component& component) {
  static_assert(std::is_base_of_v<Component, T>);
  // An object's own Transform is final: it is a T only when T is Transform or one of its bases.
  if (&component == &component.gameObject().transform()) return std::is_base_of_v<T, Transform>;
  const TypeInfo* type = component.type();
  if (!type) return dynamic_cast<const T*>(&component) != nullptr;
  static std::unordered_map<const TypeInfo*, bool> known;
  auto [entry, added] = known.try_emplace(type, false);
  if (added) entry->second = dynamic_cast<const T*>(&component) != nullptr;
  return entry->second;
}

template <typename T>
T* FindComponent(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (IsComponentOf<T>(*component)) return static_cast<T*>(component.get());
  }
  return nullptr;
}

}  // namespace engine
