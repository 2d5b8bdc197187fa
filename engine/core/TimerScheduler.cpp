#include "engine/core/TimerScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {

bool TimerScheduler::Schedule(Behaviour& owner, std::string_view method, double delay,
                              double period) {
  const MethodInfo* info = owner.type() ? owner.type()->FindMethod(method) : nullptr;
  if (!info || info->argumentKind != 0) {
    Log::Error("INVOKE ERROR -> " + owner.typeName() + " HAS NO METHOD " + std::string(method));
    return false;
  }
  timers_.push_back(
      {Ref<Behaviour>(owner), &owner, info, time_.time + std::max(0.0, delay), period});
  return true;
}

void TimerScheduler::Cancel(const Behaviour& owner, std::string_view method) {
  for (Timer& timer : timers_) {
    if (timer.ownerAddress == &owner && timer.method->name == method) timer.cancelled = true;
  }
}

void TimerScheduler::CancelAll(const Behaviour& owner) {
  for (Timer& timer : timers_) {
    if (timer.ownerAddress == &owner) timer.cancelled = true;
  }
}

bool TimerScheduler::IsScheduled(const Behaviour& owner, std::string_view method) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
    return !timer.cancelled && timer.ownerAddress == &owner && timer.owner &&
           timer.method->name == method;
  });
}

void TimerScheduler::Run() {
  // A timer scheduled by a callback below waits for the next frame.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (timers_[i].cancelled || !Reached(time_.time, timers_[i].due)) continue;
    Behaviour* owner = timers_[i].owner.Get();
    if (!owner) {
      timers_[i].cancelled = true;
      continue;
    }
    if (timers_[i].period < 0.0) {
      timers_[i].cancelled = true;
    } else {
      // Fires at most once a frame: after a stall the timer picks up from now instead of
      // firing every missed period at once.
      timers_[i].due = std::max(timers_[i].due + timers_[i].period, time_.time + 2e-9);
    }
    // Called through a copy: the callback may schedule more timers and move the vector.
    const MethodInfo* method = timers_[i].method;
    method->call(*owner, {});
  }
  std::erase_if(timers_, [](const Timer& timer) { return timer.cancelled; });
}

}  // namespace engine
