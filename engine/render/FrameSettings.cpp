/*
 * Keeps the two pacing numbers for the whole process and limits them as they are set: a vSync
 * count of 7 is stored as 4, a negative frame rate as 0.
 */
#include "engine/render/FrameSettings.h"

#include <algorithm>

namespace engine {
namespace {

int vSync = 0;
int target = 0;

}  // namespace

int FrameSettings::vSyncCount() {
  return vSync;
}

void FrameSettings::vSyncCount(int count) {
  vSync = std::clamp(count, 0, 4);
}

int FrameSettings::targetFrameRate() {
  return target;
}

void FrameSettings::targetFrameRate(int framesPerSecond) {
  target = std::max(framesPerSecond, 0);
}

}  // namespace engine
