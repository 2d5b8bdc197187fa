#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

// The queued product-analytics events after the first `skip`, without the client's own ones.
inline std::vector<nlohmann::json> GameEvents(const engine::testing::TestEngine& game,
                                              std::size_t skip = 0) {
  std::vector<nlohmann::json> events;
  const std::vector<nlohmann::json> queued =
      engine::testing::QueuedEvents(game.dataDir() / engine::kProductAnalyticsQueueFile);
  for (std::size_t i = skip; i < queued.size(); ++i)
    if (!queued[i]["event_type"].get<std::string>().starts_with("[client]"))
      events.push_back(queued[i]);
  return events;
}

// What the very first session reports: "session_first" without properties, then
// "session_start" with the count before it was advanced and the device's identity.
inline void ExpectFirstSession(const std::vector<nlohmann::json>& events) {
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event_type"], "session_first");
  EXPECT_FALSE(events[0].contains("event_properties"));
  EXPECT_EQ(events[1]["event_type"], "session_start");
  EXPECT_EQ(
      events[1]["event_properties"],
      nlohmann::json({{"session_count", 0}, {"custom_id", engine::DeviceUniqueIdentifier()}}));
}

}  // namespace game::testing
