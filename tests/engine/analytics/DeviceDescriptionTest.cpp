/*
 * Runs OsReleaseNumbers over a table of os-release texts and kernel strings and compares the
 * release number it settles on. The row's label is printed on a mismatch, which tells the failing
 * input apart from the others.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/DeviceDescription.h"

namespace engine {
namespace {

struct ReleaseCase {
  const char* label;
  std::optional<std::string> osRelease;
  std::string kernel;
  std::string release;
};

TEST(DeviceDescriptionTest, TheReleaseIsTheOperatingSystemsWithTheKernelOnlyAsAFallback) {
  const std::string debian =
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
      "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n";
  // VERSION_ID wins while it is a short dotted number, and parts after the third are cut. 20240101
  // and testing don't qualify, so those rows take the kernel's leading numbers: 6.7.1-1-default
  // gives 6.7.1.
  const std::vector<ReleaseCase> cases = {
      {"Debian", debian, "6.1.0-18-amd64", "12"},
      {"a point release, unquoted", "ID=ubuntu\nVERSION_ID=22.04\n", "5.15.0", "22.04"},
      {"single quotes, last line without an end", "ID=x\nVERSION_ID='3.19.1'", "6.6.2", "3.19.1"},
      {"more parts than the services take", "VERSION_ID=\"1.2.3.4\"\n", "6.1.0", "1.2.3"},
      {"a rolling distribution dates itself", "VERSION_ID=\"20240101\"\n", "6.7.1-1-default",
       "6.7.1"},
      {"a name, not a release", "VERSION_ID=testing\n", "6.1.0", "6.1.0"},
      {"no VERSION_ID", "ID=arch\nBUILD_ID=rolling\n", "6.9.7-arch1-1", "6.9.7"},
      {"a key that only ends like it", "XVERSION_ID=9\n", "6.1.0", "6.1.0"},
      {"no os-release file", std::nullopt, "7.3.0-fc-v793", "7.3.0"},
      {"nothing readable at all", std::nullopt, "unknown", "0"},
  };
  for (const ReleaseCase& c : cases)
    EXPECT_EQ(OsReleaseNumbers(c.osRelease, c.kernel), c.release) << c.label;
}

}  // namespace
}  // namespace engine
