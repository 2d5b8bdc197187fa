#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel {
namespace {

using engine::testing::TempDir;

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size in a PNG's header, or zeros when the file is no PNG.
PngSize ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!in || !std::equal(signature.begin(), signature.end(), head.begin())) return {};
  auto word = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
           std::uint32_t(head[at + 2]) << 8 | std::uint32_t(head[at + 3]);
  };
  return {word(16), word(20)};
}

TEST(ScreenshotTest, DrawsWithoutADisplayAndWritesTheLastFrame) {
  TempDir data;
  const std::filesystem::path picture = data.path() / "shots" / "menu.png";
  const testing::ProcessResult run = testing::RunGameBinary(
      {"--screenshot", picture.string(), "--seconds", "0.5", "--data-dir", data.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngSize size = ReadPngSize(picture);
  EXPECT_EQ(size.width, 540u) << "the default portrait window";
  EXPECT_EQ(size.height, 960u);
}

TEST(ScreenshotTest, TakesTheWindowSizeAsked) {
  TempDir data;
  const std::filesystem::path picture = data.path() / "small.png";
  const testing::ProcessResult run =
      testing::RunGameBinary({"--screenshot", picture.string(), "--window", "300x500", "--seconds",
                              "0.2", "--data-dir", data.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const PngSize size = ReadPngSize(picture);
  EXPECT_EQ(size.width, 300u);
  EXPECT_EQ(size.height, 500u);
}

TEST(ScreenshotTest, AFileThatCannotBeWrittenFailsTheRun) {
  TempDir data;
  std::ofstream(data.path() / "plain") << "a file, not a folder";
  const testing::ProcessResult run =
      testing::RunGameBinary({"--screenshot", (data.path() / "plain" / "x.png").string(),
                              "--seconds", "0.1", "--data-dir", data.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("RENDER ERROR -> screenshot: cannot write"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace korvandel
