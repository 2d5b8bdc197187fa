/*
 * Forwards to the ProductAnalytics instance, which holds the id; nothing is cached here.
 */
#include "engine/analytics/DeviceIdentity.h"

#include "engine/analytics/ProductAnalytics.h"

namespace engine {

const std::string& DeviceUniqueIdentifier() {
  return ProductAnalytics::Instance().deviceId();
}

}  // namespace engine
