/*
 * Writes a settings file holding one number too large for its setting, reads it through the code
 * that owns that file, and expects exactly one content error line naming the place. A row carries
 * the file, its text, the reader to call and the line, so a new case needs only another row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/content/ContentError.h"
#include "engine/physics/PhysicsSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Settings files with numbers that JSON carries and the setting cannot: a float past its range
// (read as infinity, it pulled every body away or ran an ad for ever) and a whole number past
// 32 bits (read modulo 2^32, layer 4294967296 was layer 0).
struct WideNumber {
  const char* name;
  std::string file;
  std::string text;
  std::function<void(const fs::path&)> read;
  std::string line;
};

void PrintTo(const WideNumber& wide, std::ostream* out) {
  *out << wide.name;
}

const auto kReadPhysics = [](const fs::path& content) { PhysicsSettings::Read(content); };
// This loader reports by throwing, so the error is logged here; the shared test can then compare
// log lines for both readers.
const auto kReadHouseAds = [](const fs::path& content) {
  try {
    LoadHouseAds(content);
  } catch (const ContentError& error) {
    Log::Error(error.what());
  }
};

class NumbersBeyondFloatTest : public ::testing::TestWithParam<WideNumber> {};

TEST_P(NumbersBeyondFloatTest, AreOneContentErrorLine) {
  const WideNumber& wide = GetParam();
  testing::TempDir content;
  // Needed for ads/house_ads.json, whose folder is not there yet; a file stream does not create
  // folders.
  fs::create_directories((content.path() / wide.file).parent_path());
  // The stream is a temporary, closed at the end of the statement, so the text is in the file
  // before the read.
  std::ofstream(content.path() / wide.file) << wide.text;
  testing::LogCapture log;
  wide.read(content.path());
  EXPECT_EQ(log.lines(), std::vector<std::string>{wide.line});
}

// A float ends near 3.4e38, so -1e300 and 1e39 both overflow it; 4294967296 is 2^32, one more than
// an unsigned 32-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Files, NumbersBeyondFloatTest,
    ::testing::Values(
        WideNumber{"Gravity", "physics.json", R"({ "gravity": [0, -1e300, 0] })", kReadPhysics,
                   "CONTENT ERROR -> physics.json /gravity/1: expected a number a float can hold"},
        WideNumber{"LayerPastThirtyTwoBits", "physics.json",
                   R"({ "ignoredLayerPairs": [[4294967296, 1]] })", kReadPhysics,
                   "CONTENT ERROR -> physics.json /ignoredLayerPairs/0: expected a pair of layer "
                   "numbers 0-31"},
        WideNumber{"AdSeconds", "ads/house_ads.json",
                   R"({ "ads": [{ "id": "a", "formats": ["banner"], "text": "x",
                                  "seconds": 1e39 }] })",
                   kReadHouseAds,
                   "CONTENT ERROR -> ads/house_ads.json /ads/0/seconds: expected a number of "
                   "seconds, 0 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
