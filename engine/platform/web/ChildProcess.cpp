#include "engine/platform/ChildProcess.h"

namespace engine {

// A page starts no programs: there is no PATH to find one on, so the desktop's reminder
// helpers are never there, and the game schedules no notifications it could not show.
std::optional<ChildResult> RunChild(const std::vector<std::string>& /*command*/,
                                    std::chrono::milliseconds /*timeout*/) {
  return std::nullopt;
}

std::string FindOnPath(const std::string& /*program*/) {
  return {};
}

}  // namespace engine
