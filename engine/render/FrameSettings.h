#pragma once

namespace engine {

// How the game asks frames to be paced: `vSyncCount` vertical blanks to wait for at every
// present (0 asks for no extra wait: frames are shown at the display's own pace, as a phone
// shows them), and the frames a second the player loop aims at (0 leaves the loop's own pace).
// The window and the player loop read them; headless they change nothing.
class FrameSettings {
 public:
  static int vSyncCount();
  static void vSyncCount(int count);
  static int targetFrameRate();
  static void targetFrameRate(int framesPerSecond);
};

}  // namespace engine
