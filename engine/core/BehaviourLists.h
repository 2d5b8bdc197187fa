#pragma once

#include <array>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;

// The behaviours each per-frame callback visits, in registration order. Removal leaves a hole
// that is closed after the current pass, so a callback may destroy or create behaviours while
// a list is being walked.
class BehaviourLists {
 public:
  enum List { kPendingStart, kFixedUpdate, kUpdate, kLateUpdate, kPause, kQuit, kListCount };

  // Adds the behaviour to the pending-start list and to the list of every callback it has.
  void Register(Behaviour& behaviour);
  void Remove(Behaviour& behaviour, List list);
  void RemoveFromAll(Behaviour& behaviour);
  // Visits the members present when the pass starts; members added meanwhile wait.
  void ForEach(List list, const std::function<void(Behaviour&)>& visit);
  std::size_t size(List list) const { return lists_[list].size(); }

 private:
  void Add(Behaviour& behaviour, List list);
  void Compact(List list);

  std::array<std::vector<Behaviour*>, kListCount> lists_;
  std::array<bool, kListCount> holes_{};
  std::array<int, kListCount> walking_{};
};

}  // namespace engine
