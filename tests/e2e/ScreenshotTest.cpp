#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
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
  std::filesystem::create_directory(data.path() / "shots");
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

struct UnwritablePicture {
  const char* where;  // under the data folder, unless absolute
  int status;
  const char* line;  // the run's one line about it, where the data folder is <data>
};

// A place that cannot take the picture is refused in one line, before the run when it can be
// known then (status 2, and no folder is made), else when the picture is written (status 1,
// and no picture cut short is left).
TEST(ScreenshotTest, AFileThatCannotBeWrittenFailsTheRun) {
  const UnwritablePicture cases[] = {
      {"missing/x.png", 2, "korvandel: --screenshot: the folder <data>/missing does not exist"},
      {"plain/x.png", 2, "korvandel: --screenshot: <data>/plain is not a folder"},
      {"/dev/full", 1,
       "error: RENDER ERROR -> screenshot: cannot write /dev/full (No space left on device)"},
  };
  for (const UnwritablePicture& unwritable : cases) {
    TempDir data;
    std::ofstream(data.path() / "plain") << "a file, not a folder";
    const std::filesystem::path picture = data.path() / unwritable.where;
    const testing::ProcessResult run = testing::RunGameBinary(
        {"--screenshot", picture.string(), "--seconds", "0.1", "--data-dir", data.path()});
    EXPECT_EQ(run.exitCode, unwritable.status) << unwritable.where;
    std::string line = unwritable.line;
    if (const std::size_t at = line.find("<data>"); at != std::string::npos)
      line.replace(at, 6, data.path().string());
    std::istringstream lines(run.err);
    int found = 0, errors = 0;
    for (std::string written; std::getline(lines, written);) {
      found += written == line;
      errors += written.rfind("korvandel: ", 0) == 0 || written.rfind("error: ", 0) == 0;
    }
    EXPECT_EQ(found, 1) << run.err;
    EXPECT_EQ(errors, 1) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data.path() / "missing")) << "no folder was made";
  }
}

}  // namespace
}  // namespace korvandel
