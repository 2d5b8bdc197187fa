#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the analytics services are told about the machine and the build, read once.
struct DeviceDescription {
  std::string platform;   // "Linux"
  std::string osName;     // "linux"
  std::string osVersion;  // the operating system's release, "12" (Debian 12)
  std::string appVersion;
};

const DeviceDescription& ThisDevice();

// The release the services are told, as dotted numbers of at most three parts of at most five
// digits ("12", "22.04"): those that begin the VERSION_ID of the os-release text `osRelease`,
// else those that begin the kernel's `kernelRelease` ("6.1.0-18-amd64" gives "6.1.0"), else "0".
// Dashboards group by the operating system's release; the kernel's is only a fallback.
std::string OsReleaseNumbers(std::optional<std::string_view> osRelease,
                             std::string_view kernelRelease);

}  // namespace engine
