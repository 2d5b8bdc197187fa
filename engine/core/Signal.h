#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A moment one part of the game announces and others listen to, so the announcer need not know
// who listens. Listeners hear it in the order they connected. A listener keeps its
// `SignalConnection` for as long as it wants to hear: when the connection goes (with the
// component that holds it), so does the listener, even in the middle of an announcement.
template <typename... Args>
class Signal;

class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(SignalConnection&&) noexcept = default;
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    Disconnect();
    drop_ = std::move(other.drop_);
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() { Disconnect(); }

  void Disconnect() {
    if (drop_) std::exchange(drop_, nullptr)();
  }

 private:
  template <typename... Args>
  friend class Signal;
  explicit SignalConnection(std::function<void()> drop) : drop_(std::move(drop)) {}

  std::function<void()> drop_;
};

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  [[nodiscard]] SignalConnection Connect(Listener listener) {
    const std::uint64_t id = ++lastId_;
    state_->listeners.push_back({id, std::move(listener)});
    // The connection may outlive the signal (a static one torn down first at exit).
    return SignalConnection([weak = std::weak_ptr<State>(state_), id] {
      if (const std::shared_ptr<State> state = weak.lock()) state->Drop(id);
    });
  }

  void Raise(Args... args) const {
    // Listeners that connect while this runs wait for the next announcement; one that
    // disconnects is skipped from then on.
    const std::shared_ptr<State> state = state_;
    const std::uint64_t newest = lastId_;
    ++state->raising;
    for (std::size_t i = 0; i < state->listeners.size(); ++i) {
      if (state->listeners[i].id > newest) break;
      // A copy: the listener may disconnect itself while it runs.
      if (const Listener listener = state->listeners[i].listener) listener(args...);
    }
    // Entries are only taken out once no announcement is walking the list.
    if (--state->raising == 0) state->Compact();
  }

  std::size_t ListenerCount() const {
    std::size_t count = 0;
    for (const Entry& entry : state_->listeners) count += entry.listener ? 1 : 0;
    return count;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Listener listener;  // empty once disconnected, until the list is compacted
  };
  struct State {
    std::vector<Entry> listeners;
    int raising = 0;

    void Drop(std::uint64_t id) {
      for (Entry& entry : listeners)
        if (entry.id == id) entry.listener = nullptr;
    }
    void Compact() {
      std::erase_if(listeners, [](const Entry& entry) { return !entry.listener; });
    }
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::uint64_t lastId_ = 0;
};

}  // namespace engine
