#pragma once

#include <string>

namespace engine {

// The install's identity: a random identifier made on the first run in a data directory and
// kept there (with the product-analytics queue) from then on. It is not derived from the
// hardware, so it tells nothing about the device beyond "the same install as before".
const std::string& DeviceUniqueIdentifier();

}  // namespace engine
