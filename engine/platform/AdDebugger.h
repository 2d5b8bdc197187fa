#pragma once

namespace engine {

// The ad-mediation debugging panel that testers open from inside the game. With a window it is
// a modal panel the tester dismisses; headless there is nobody to look at it, so only its log
// line "AD DEBUGGER -> SHOWN" remains.
class AdDebugger {
 public:
  static void ShowMediationDebugger();
};

}  // namespace engine
