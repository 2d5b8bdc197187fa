#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentTypes.h"

namespace engine {

// Every attached component, and per type a find asks for, the components of that type: kept up
// to date as components are attached and destroyed, so a find reads a list instead of walking
// the world. Each list is in the order finds return components: by their object's creation,
// then as the object lists them (in the order they were attached).
class ComponentIndex {
 public:
  struct Entry {
    std::uint64_t object;     // the owner's creation serial
    std::uint64_t component;  // the component's
    Component* pointer;       // null once destroyed, until the list is next read
  };

  static ComponentIndex& Instance();

  void Added(Component& component);
  void Removed(const Component& component);

  // The components that are a T, attached to any object (live, detached or dying alike).
  template <typename T>
  const std::vector<Entry>& Of() {
    return Read(ListFor(typeid(T), &IsComponentOf<T>));
  }

 private:
  struct List {
    bool (*matches)(const Component&);
    std::vector<Entry> entries;
    std::size_t holes = 0;
  };

  List& ListFor(std::type_index type, bool (*matches)(const Component&));
  const std::vector<Entry>& Read(List& list);
  // The lists a component of its type belongs to, worked out once per registered type.
  const std::vector<List*>& ListsOf(const Component& component);

  List all_{nullptr, {}, 0};
  std::vector<std::unique_ptr<List>> lists_;
  std::unordered_map<std::type_index, List*> byType_;
  std::unordered_map<const TypeInfo*, std::vector<List*>> listsOfType_;
  std::vector<List*> scratch_;  // for components of unregistered types
};

}  // namespace engine
