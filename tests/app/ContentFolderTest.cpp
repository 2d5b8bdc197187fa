#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ContentFolder.h"
#include "tests/support/TempDir.h"

namespace korvandel {
namespace {

// An installed game, or a copy of one moved anywhere, finds its content from its own binary.
TEST(ContentFolderTest, TheContentIsFoundBesideTheBinaryWhereverTheTreeLies) {
  engine::testing::TempDir root;
  const std::filesystem::path binary = root.path() / "usr" / "bin" / "korvandel";
  std::filesystem::create_directories(binary.parent_path());
  EXPECT_EQ(ContentBesideGame(binary), "") << "no content yet";
  std::ofstream(root.path() / "usr" / "share") << "a file where the folder should be";
  EXPECT_EQ(ContentBesideGame(binary), "");
  std::filesystem::remove(root.path() / "usr" / "share");
  std::filesystem::create_directories(root.path() / "usr" / "share" / "korvandel");
  EXPECT_EQ(ContentBesideGame(binary), root.path() / "usr" / "share" / "korvandel");
}

TEST(ContentFolderTest, TheRunningBinaryIsThisProgram) {
  EXPECT_EQ(RunningBinary().filename(), "app_tests");
}

}  // namespace
}  // namespace korvandel
