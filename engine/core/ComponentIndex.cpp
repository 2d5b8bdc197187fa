#include "engine/core/ComponentIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

using Entry = ComponentIndex::Entry;

bool Before(const Entry& a, const Entry& b) {
  return a.object != b.object ? a.object < b.object : a.component < b.component;
}

Entry EntryOf(Component& component) {
  return {component.gameObject().creationSerial(), component.creationSerial(), &component};
}

// Nearly every component joins at the end: a new object's, or the newest one of its object.
void Insert(std::vector<Entry>& entries, const Entry& entry) {
  if (entries.empty() || Before(entries.back(), entry)) {
    entries.push_back(entry);
    return;
  }
  entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, Before), entry);
}

}  // namespace

ComponentIndex& ComponentIndex::Instance() {
  // Never torn down: components of static objects may outlive any other static.
  static auto* index = new ComponentIndex();
  return *index;
}

void ComponentIndex::Added(Component& component) {
  const Entry entry = EntryOf(component);
  Insert(all_.entries, entry);
  for (List* list : ListsOf(component)) Insert(list->entries, entry);
}

void ComponentIndex::Removed(const Component& component) {
  Entry key{component.gameObject().creationSerial(), component.creationSerial(), nullptr};
  const auto forget = [&](List& list) {
    const auto at = std::lower_bound(list.entries.begin(), list.entries.end(), key, Before);
    if (at == list.entries.end() || at->pointer != &component) return;
    at->pointer = nullptr;
    ++list.holes;
  };
  forget(all_);
  // What a component of an unregistered type is cannot be asked any more while it is torn
  // down, so every list is looked at.
  if (!component.type()) {
    for (const auto& list : lists_) forget(*list);
    return;
  }
  for (List* list : ListsOf(component)) forget(*list);
}

ComponentIndex::List& ComponentIndex::ListFor(std::type_index type,
                                              bool (*matches)(const Component&)) {
  if (auto found = byType_.find(type); found != byType_.end()) return *found->second;
  auto list = std::make_unique<List>(List{matches, {}, 0});
  for (const Entry& entry : Read(all_))
    if (matches(*entry.pointer)) list->entries.push_back(entry);
  List& added = *list;
  lists_.push_back(std::move(list));
  byType_.emplace(type, &added);
  // Each type's lists are worked out again, with the new one among them.
  listsOfType_.clear();
  return added;
}

const std::vector<Entry>& ComponentIndex::Read(List& list) {
  if (list.holes > 0) {
    std::erase_if(list.entries, [](const Entry& entry) { return entry.pointer == nullptr; });
    list.holes = 0;
  }
  return list.entries;
}

const std::vector<ComponentIndex::List*>& ComponentIndex::ListsOf(const Component& component) {
  const auto matching = [&](std::vector<List*>& lists) {
    lists.clear();
    for (const auto& list : lists_)
      if (list->matches(component)) lists.push_back(list.get());
  };
  const TypeInfo* type = component.type();
  if (!type) {
    matching(scratch_);
    return scratch_;
  }
  auto [entry, added] = listsOfType_.try_emplace(type);
  if (added) matching(entry->second);
  return entry->second;
}

}  // namespace engine
