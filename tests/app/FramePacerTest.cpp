#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/FramePacer.h"

namespace korvandel {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct Run {
  const char* what;
  std::vector<Clock::duration> ends;  // when each frame was made, from the start
  std::vector<Clock::duration> due;   // when the next was due after each
};

void PrintTo(const Run& run, std::ostream* out) {
  *out << run.what;
}

class FramePacerTest : public ::testing::TestWithParam<Run> {};

TEST_P(FramePacerTest, FramesKeepTheirPaceAndAStallIsNotMadeUp) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  std::vector<Clock::duration> due;
  for (const Clock::duration end : GetParam().ends)
    due.push_back(pacer.Next(20ms, start + end) - start);
  EXPECT_EQ(due, GetParam().due);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FramePacerTest,
    ::testing::Values(
        Run{"frames on time", {5ms, 25ms, 45ms}, {20ms, 40ms, 60ms}},
        // A frame that ran long by less than a frame is made up by the next.
        Run{"a slow frame", {5ms, 32ms, 45ms}, {20ms, 40ms, 60ms}},
        // A second without frames: the game goes on from its end at its pace, without a rush
        // of the fifty frames it missed.
        Run{"a stall", {5ms, 1025ms, 1030ms, 1050ms}, {20ms, 1025ms, 1045ms, 1065ms}}));

}  // namespace
}  // namespace korvandel
