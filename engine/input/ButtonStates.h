#pragma once

#include <bitset>
#include <cstddef>

namespace engine {

// Held, went-down and went-up flags of a set of buttons or keys for the current frame. A press
// and release between two frames reads as both down and up in the next one.
template <std::size_t N>
class ButtonStates {
 public:
  void BeginFrame() {
    down_.reset();
    up_.reset();
  }
  void Press(std::size_t index) {
    if (held_[index]) return;  // a key held down repeats; it went down once
    held_.set(index);
    down_.set(index);
  }
  void Release(std::size_t index) {
    if (!held_[index]) return;
    held_.reset(index);
    up_.set(index);
  }

  bool held(std::size_t index) const { return held_[index]; }
  bool down(std::size_t index) const { return down_[index]; }
  bool up(std::size_t index) const { return up_[index]; }

 private:
  std::bitset<N> held_;
  std::bitset<N> down_;
  std::bitset<N> up_;
};

}  // namespace engine
