/*
 * Keeps one list of behaviour pointers per callback, with each behaviour storing its own slot in
 * each list so that removal needs no search. Remove only nulls the entry, and Compact closes the
 * gaps once no ForEach is walking that list.
 */
#include "engine/core/BehaviourLists.h"

#include "engine/core/Behaviour.h"

namespace engine {
namespace {

constexpr std::array<std::pair<BehaviourLists::List, Callback>, 5> kCallbackLists{{
    {BehaviourLists::kFixedUpdate, kFixedUpdate},
    {BehaviourLists::kUpdate, kUpdate},
    {BehaviourLists::kLateUpdate, kLateUpdate},
    {BehaviourLists::kPause, kApplicationPause},
    {BehaviourLists::kQuit, kApplicationQuit},
}};

}  // namespace

void BehaviourLists::Register(Behaviour& behaviour) {
  Add(behaviour, kPendingStart);
  for (const auto& [list, callback] : kCallbackLists) {
    if (behaviour.callbacks_ & callback) Add(behaviour, list);
  }
}

void BehaviourLists::Add(Behaviour& behaviour, List list) {
  // A slot of 0 or more means already listed, so registering twice adds no second entry.
  if (behaviour.listSlots_[list] >= 0) return;
  behaviour.listSlots_[list] = static_cast<int>(lists_[list].size());
  lists_[list].push_back(&behaviour);
}

void BehaviourLists::Remove(Behaviour& behaviour, List list) {
  const int slot = behaviour.listSlots_[list];
  if (slot < 0) return;
  lists_[list][slot] = nullptr;
  behaviour.listSlots_[list] = -1;
  holes_[list] = true;
  if (walking_[list] == 0) Compact(list);
}

void BehaviourLists::RemoveFromAll(Behaviour& behaviour) {
  for (int list = 0; list < kListCount; ++list) Remove(behaviour, static_cast<List>(list));
}

void BehaviourLists::ForEach(List list, const std::function<void(Behaviour&)>& visit) {
  ++walking_[list];
  // Indexes and a fixed count are used because a visit may append, which can reallocate the vector
  // and would invalidate iterators.
  const std::size_t count = lists_[list].size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Behaviour* behaviour = lists_[list][i]) visit(*behaviour);
  }
  // Passes over one list can nest, so only the outermost closes the holes.
  if (--walking_[list] == 0 && holes_[list]) Compact(list);
}

void BehaviourLists::Compact(List list) {
  std::vector<Behaviour*>& members = lists_[list];
  std::size_t kept = 0;
  for (Behaviour* behaviour : members) {
    if (!behaviour) continue;
    // Slots must follow the move: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    behaviour->listSlots_[list] = static_cast<int>(kept);
    members[kept++] = behaviour;
  }
  members.resize(kept);
  holes_[list] = false;
}

}  // namespace engine
