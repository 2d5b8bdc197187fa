#pragma once

#include <string>

namespace engine {

// What the analytics services are told about the machine and the build, read once.
struct DeviceDescription {
  std::string platform;   // "Linux"
  std::string osName;     // "linux"
  std::string osVersion;  // the kernel's release numbers, "6.1.0"
  std::string appVersion;
};

const DeviceDescription& ThisDevice();

}  // namespace engine
