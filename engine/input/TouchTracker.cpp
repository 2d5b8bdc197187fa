/*
 * Keeps a list of touches that finger events change and BeginFrame carries from one frame to the
 * next. BeginFrame has to run before a frame's events, since it removes finished touches and fixes
 * the positions that deltas are measured from. When Apply returns false the event has changed
 * nothing, and the caller must offer it again next frame.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {
namespace {

bool IsFinished(const Touch& touch) {
  return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
}

}  // namespace

void TouchTracker::BeginFrame() {
  std::erase_if(tracked_, [](const Tracked& tracked) { return IsFinished(tracked.touch); });
  for (Tracked& tracked : tracked_) {
    tracked.framePosition = tracked.touch.position;
    tracked.touch.deltaPosition = Vector2(0.0f);
    // A cancel held back for a touch that had just begun takes effect here, one frame later.
    tracked.touch.phase = tracked.cancelPending ? TouchPhase::Canceled : TouchPhase::Stationary;
  }
}

bool TouchTracker::Apply(const InputEvent& event) {
  Tracked* tracked = FindDown(event.finger);
  switch (event.type) {
    case InputEventType::FingerDown:
      if (!tracked) {
        tracked_.push_back({event.finger,
                            Touch{FreeFingerId(), event.position, Vector2(0.0f), TouchPhase::Began},
                            event.position});
      }
      return true;
    case InputEventType::FingerMove:
      if (!tracked) return true;
      tracked->touch.position = event.position;
      // A touch that began this frame stays Began with no delta, though its position follows the
      // finger.
      if (tracked->touch.phase != TouchPhase::Began) {
        // Measured from the frame's start, so moves add up: x from 10 to 14 and then 17 gives 7.
        tracked->touch.deltaPosition = event.position - tracked->framePosition;
        tracked->touch.phase = tracked->touch.deltaPosition == Vector2(0.0f)
                                   ? TouchPhase::Stationary
                                   : TouchPhase::Moved;
      }
      return true;
    case InputEventType::FingerUp:
      if (!tracked) return true;
      if (tracked->touch.phase == TouchPhase::Began) return false;
      tracked->touch.position = event.position;
      tracked->touch.deltaPosition = event.position - tracked->framePosition;
      tracked->touch.phase = TouchPhase::Ended;
      return true;
    default:
      return true;
  }
}

void TouchTracker::CancelAll() {
  for (Tracked& tracked : tracked_) {
    if (IsFinished(tracked.touch) || tracked.cancelPending) continue;
    if (tracked.touch.phase == TouchPhase::Began)
      tracked.cancelPending = true;
    else
      tracked.touch.phase = TouchPhase::Canceled;
  }
}

// Finished and cancelling touches don't match, so the same finger going down again gets a new
// entry.
TouchTracker::Tracked* TouchTracker::FindDown(std::int64_t finger) {
  auto found = std::find_if(tracked_.begin(), tracked_.end(), [finger](const Tracked& tracked) {
    return tracked.finger == finger && !IsFinished(tracked.touch) && !tracked.cancelPending;
  });
  return found == tracked_.end() ? nullptr : &*found;
}

// Finished touches hold their ids until the next BeginFrame. With 0 and 2 taken, the result is 1.
int TouchTracker::FreeFingerId() const {
  int id = 0;
  while (std::any_of(tracked_.begin(), tracked_.end(),
                     [id](const Tracked& tracked) { return tracked.touch.fingerId == id; }))
    ++id;
  return id;
}

}  // namespace engine
