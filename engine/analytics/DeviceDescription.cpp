#include "engine/analytics/DeviceDescription.h"

#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// The services take up to three dotted parts of up to five digits each.
constexpr int kMostParts = 3;
constexpr std::size_t kMostDigits = 5;

// The leading "1.2.3" of `text`, empty when it starts with no digit.
std::string LeadingNumbers(std::string_view text) {
  std::string numbers;
  int parts = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      if (digits == 0) ++parts;
      if (++digits > kMostDigits) return {};
    } else if (c == '.' && digits > 0 && parts < kMostParts) {
      digits = 0;
    } else {
      break;
    }
    numbers += c;
  }
  while (!numbers.empty() && numbers.back() == '.') numbers.pop_back();
  return numbers;
}

// The value of VERSION_ID in os-release text, without its quotes; empty when there is none.
std::string VersionId(std::string_view osRelease) {
  constexpr std::string_view kKey = "VERSION_ID=";
  for (std::size_t start = 0; start < osRelease.size();) {
    const std::size_t end = std::min(osRelease.find('\n', start), osRelease.size());
    std::string_view line = osRelease.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') &&
        line.back() == line.front())
      line = line.substr(1, line.size() - 2);
    return std::string(line);
  }
  return {};
}

// The machine's os-release, where the freedesktop convention puts it.
std::optional<std::string> ReadOsRelease() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    if (in) return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return std::nullopt;
}

DeviceDescription Describe() {
  utsname names{};
  const std::string_view kernel = uname(&names) == 0 ? names.release : "";
  const std::optional<std::string> osRelease = ReadOsRelease();
  return {"Linux", "linux", OsReleaseNumbers(osRelease, kernel), KORVANDEL_APP_VERSION};
}

}  // namespace

std::string OsReleaseNumbers(std::optional<std::string_view> osRelease,
                             std::string_view kernelRelease) {
  // A VERSION_ID of no numbers ("testing") or of a date ("20240101") names no release.
  if (osRelease)
    if (std::string release = LeadingNumbers(VersionId(*osRelease)); !release.empty())
      return release;
  const std::string kernel = LeadingNumbers(kernelRelease);
  return kernel.empty() ? "0" : kernel;
}

const DeviceDescription& ThisDevice() {
  static const DeviceDescription device = Describe();
  return device;
}

}  // namespace engine
