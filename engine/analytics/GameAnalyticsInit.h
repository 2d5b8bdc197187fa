#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// What the game-analytics service answers to a session's init call.
struct GameAnalyticsInit {
  bool readable = false;      // a JSON object with a boolean "enabled"
  bool enabled = false;       // whether the service collects events for this game now
  std::int64_t serverTs = 0;  // the service's clock, seconds since the epoch; 0 when absent
};

// Reads the body of an init answer ({"enabled": true, "server_ts": 1766445000, ...}). Bytes
// that are not such an object come back unreadable; it never throws.
GameAnalyticsInit ReadGameAnalyticsInit(std::string_view answer);

}  // namespace engine
