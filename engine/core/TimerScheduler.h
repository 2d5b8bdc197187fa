#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
struct MethodInfo;
struct TimeState;

// Invoke / InvokeRepeating: call a behaviour's registered method by name on scaled time. Run
// once a frame after routines; a timer ends with its behaviour.
class TimerScheduler {
 public:
  explicit TimerScheduler(const TimeState& time) : time_(time) {}

  // Returns false (and schedules nothing) when the behaviour's type has no such method.
  bool Schedule(Behaviour& owner, std::string_view method, double delay, double period);
  void Cancel(const Behaviour& owner, std::string_view method);
  void CancelAll(const Behaviour& owner);
  bool IsScheduled(const Behaviour& owner, std::string_view method) const;
  void Run();

 private:
  struct Timer {
    Ref<Behaviour> owner;
    const Behaviour* ownerAddress;  // for cancelling by owner without resolving
    const MethodInfo* method;
    double due;
    double period;  // below 0: once
    bool cancelled = false;
  };

  const TimeState& time_;
  std::vector<Timer> timers_;
};

}  // namespace engine
