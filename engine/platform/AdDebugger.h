#pragma once

namespace engine {

// The ad-mediation debugging panel that testers open from inside the game: an overlay over the
// game listing the ad units and their states, closed with a tap. It never holds up the frame.
class AdDebugger {
 public:
  static void ShowMediationDebugger();
};

}  // namespace engine
