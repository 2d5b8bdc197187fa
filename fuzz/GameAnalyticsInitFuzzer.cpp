// The game-analytics service's answer to a session's init call, read as the delivery worker
// reads it before the first batch.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/analytics/GameAnalyticsInit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::GameAnalyticsInit init =
      engine::ReadGameAnalyticsInit({reinterpret_cast<const char*>(data), size});
  // A clock the game can move its timestamps onto: none, or one between the epoch and 9999.
  if (init.serverTs < 0 || init.serverTs > 253402300799 || (!init.readable && init.serverTs)) {
    std::fprintf(stderr, "server_ts read as %lld\n", static_cast<long long>(init.serverTs));
    std::abort();
  }
  return 0;
}
