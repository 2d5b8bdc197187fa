#include "engine/platform/AdDebugger.h"

#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

constexpr const char* kPanelTitle = "Mediation debugger";
constexpr const char* kPanelText =
    "Ad mediation\n\nNo ad network adapters are linked into this build, so there is nothing to "
    "load or show.";

}  // namespace

void AdDebugger::ShowMediationDebugger() {
  Log::Info("AD DEBUGGER -> SHOWN");
  if (IsHeadless()) return;
  // Modal, like the mediation SDKs' own panels: the game waits behind it until it is closed.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, kPanelTitle, kPanelText, nullptr) != 0)
    Log::Error(std::string("AD DEBUGGER ERROR -> ShowMediationDebugger -> ") + SDL_GetError());
}

}  // namespace engine
