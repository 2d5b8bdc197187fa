/*
 * Pins down the order in which a signal calls its listeners and how long each stays connected.
 * Connect returns a SignalConnection that owns the subscription: destroying, overwriting or
 * disconnecting it ends the listening. The later tests change the listener list, or raise again,
 * from inside a listener.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(SignalTest, ListenersHearInTheOrderTheyConnected) {
  Signal<int> signal;
  std::vector<std::string> heard;
  SignalConnection first = signal.Connect([&](int n) { heard.push_back("a" + std::to_string(n)); });
  SignalConnection second =
      signal.Connect([&](int n) { heard.push_back("b" + std::to_string(n)); });
  signal.Raise(1);
  signal.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(SignalTest, AListenerStopsHearingWhenItsConnectionGoes) {
  Signal<> signal;
  int heard = 0;
  {
    // The connection dies with this block, so the second raise reaches nobody and the listener
    // count falls to zero.
    SignalConnection connection = signal.Connect([&] { ++heard; });
    signal.Raise();
  }
  signal.Raise();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalTest, AMovedConnectionKeepsListeningAndAReplacedOneStops) {
  Signal<> signal;
  int first = 0, second = 0;
  SignalConnection held = signal.Connect([&] { ++first; });
  SignalConnection moved = std::move(held);
  signal.Raise();
  // Assigning over a live connection disconnects the old listener first, which is why first stays
  // at 1.
  moved = signal.Connect([&] { ++second; });
  signal.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(SignalTest, ListenersMayDisconnectAndConnectWhileItIsRaised) {
  Signal<> signal;
  std::vector<std::string> heard;
  // Kept outside the lambda, since a connection local to it would end as soon as the lambda
  // returned.
  std::optional<SignalConnection> later;
  SignalConnection third;
  SignalConnection first = signal.Connect([&] {
    heard.push_back("first");
    third.Disconnect();                                         // one not yet reached is skipped
    later = signal.Connect([&] { heard.push_back("later"); });  // waits for the next one
  });
  // Declared before connecting so that the lambda can capture the very connection it drops.
  SignalConnection self;
  self = signal.Connect([&] {
    heard.push_back("self");
    self.Disconnect();
  });
  third = signal.Connect([&] { heard.push_back("third"); });
  signal.Raise();
  // Without this, the second raise would run the first listener again and replace the later
  // connection.
  first.Disconnect();
  signal.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "self", "later"}));
}

TEST(SignalTest, ARaiseFromAListenerReachesEveryoneOnceMore) {
  Signal<int> signal;
  std::vector<int> heard;
  SignalConnection outer = signal.Connect([&](int depth) {
    heard.push_back(depth);
    if (depth == 0) signal.Raise(1);
  });
  SignalConnection dropper;
  dropper = signal.Connect([&](int depth) {
    heard.push_back(10 + depth);
    if (depth == 1) dropper.Disconnect();
  });
  // Outer records 0 and raises 1 from within; that inner pass records 1 and 11, and dropper
  // leaves. When the outer pass goes on, dropper is gone, so 10 never appears.
  signal.Raise(0);
  EXPECT_EQ(heard, (std::vector<int>{0, 1, 11}));
}

TEST(SignalTest, AConnectionMayOutliveItsSignal) {
  SignalConnection connection;
  {
    Signal<> signal;
    connection = signal.Connect([] {});
  }
  connection.Disconnect();  // must not touch the signal that is gone
  SUCCEED();
}

}  // namespace
}  // namespace engine
