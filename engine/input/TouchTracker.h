#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// Turns finger events into the touches of each frame. Every touch shows each of its phases for
// at least one frame, so a tap that goes down and up between two frames is still seen to
// begin before it ends.
class TouchTracker {
 public:
  // Drops the touches that ended in the last frame; the others start this one stationary.
  void BeginFrame();
  // Applies a finger event. False when it has to wait for the next frame: a finger lifted in
  // the frame it went down shows Began in this one and Ended in the next.
  bool Apply(const InputEvent& event);
  // Withdraws every finger: each touch ends as Canceled, after showing Began if it began in
  // this frame. Later events of those fingers are ignored.
  void CancelAll();

  int touchCount() const { return static_cast<int>(tracked_.size()); }
  const Touch& touch(int index) const { return tracked_[index].touch; }

 private:
  struct Tracked {
    std::int64_t finger;
    Touch touch;
    Vector2 framePosition;  // where the frame began, for the delta
    bool cancelPending = false;
  };

  Tracked* FindDown(std::int64_t finger);
  int FreeFingerId() const;

  std::vector<Tracked> tracked_;  // in the order the fingers went down
};

}  // namespace engine
