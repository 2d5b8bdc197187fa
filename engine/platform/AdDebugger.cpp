/*
 * Logs each request, then passes it on to the shared AdMediation instance.
 */
#include "engine/platform/AdDebugger.h"

#include "engine/ads/AdMediation.h"
#include "engine/core/Log.h"

namespace engine {

void AdDebugger::ShowMediationDebugger() {
  Log::Info("AD DEBUGGER -> SHOWN");
  AdMediation::Instance().ShowMediationDebugger();
}

}  // namespace engine
