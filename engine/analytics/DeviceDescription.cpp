#include "engine/analytics/DeviceDescription.h"

#include <sys/utsname.h>

#include <cctype>

namespace engine {
namespace {

// "6.1.0-18-amd64" -> "6.1.0": the services take dotted numbers only.
std::string ReleaseNumbers(const char* release) {
  std::string numbers;
  for (const char* c = release; *c != '\0'; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c)) == 0 && *c != '.') break;
    numbers += *c;
  }
  while (!numbers.empty() && numbers.back() == '.') numbers.pop_back();
  return numbers.empty() ? "0" : numbers;
}

DeviceDescription Describe() {
  DeviceDescription device{"Linux", "linux", "0", KORVANDEL_APP_VERSION};
  utsname names{};
  if (uname(&names) == 0) device.osVersion = ReleaseNumbers(names.release);
  return device;
}

}  // namespace

const DeviceDescription& ThisDevice() {
  static const DeviceDescription device = Describe();
  return device;
}

}  // namespace engine
