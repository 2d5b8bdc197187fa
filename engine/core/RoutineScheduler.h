#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct TimeState;

// Steps every running routine once a frame, after Update. A routine never resumes in the
// frame it suspended in, so even a zero wait lasts until the next frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Behaviour& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  void Resume();
  std::size_t running() const { return entries_.size(); }

 private:
  struct Entry {
    RoutineId id;
    Ref<Behaviour> owner;
    Routine::Handle handle;
    int suspendedFrame;
    double waitStart;
    bool stopped = false;
  };
  // Runs a routine up to its next wait.
  void Step(std::size_t index);
  bool Due(const Entry& entry) const;
  void Compact();

  const TimeState& time_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int executing_ = 0;
};

}  // namespace engine
