#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "tests/engine/store/StoreTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WithSuffix;

// Either store through the one int operation both have.
struct StoreKind {
  std::string service;
  std::function<void(const fs::path&,
                     const std::function<void(std::function<void(int)>, std::function<int()>)>&)>
      open;
};

const std::vector<StoreKind>& StoreKinds() {
  static const std::vector<StoreKind> kinds = {
      {"SAVE STORE",
       [](const fs::path& file, const auto& use) {
         SaveStore store(file);
         use([&](int value) { store.SaveInt("level", value); },
             [&] { return store.LoadInt("level", -1); });
       }},
      {"PREFERENCE STORE",
       [](const fs::path& file, const auto& use) {
         PreferenceStore store(file);
         use([&](int value) { store.SetInt("level", value); },
             [&] { return store.GetInt("level", -1); });
       }},
  };
  return kinds;
}

bool IsUnwritableLine(const std::string& line, const std::string& service, const fs::path& file) {
  const std::string start = service + " ";
  const std::string middle = " ERROR -> FILE " + file.string() + " CANNOT BE WRITTEN (";
  const std::string end = "), KEEPING THIS RUN'S VALUES IN MEMORY";
  return line.starts_with(start) && line.find(middle) != std::string::npos && line.ends_with(end);
}

std::uintmax_t LargestFile(const fs::path& file) {
  std::uintmax_t largest = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ignored;
    largest = std::max(largest, fs::file_size(WithSuffix(file, suffix), ignored));
  }
  return largest;
}

class StoreUnwritableFileTest : public ::testing::Test {
 protected:
  fs::path file() const { return dir_.path() / "store.db"; }

  TempDir dir_;
};

// The disk fills up during the run: the first refused save says so, that save and every later
// one are kept in memory, and what the file held before is still there to read.
TEST_F(StoreUnwritableFileTest, AFileThatStopsTakingWritesLeavesTheRunOnAMemoryCopy) {
  for (const StoreKind& kind : StoreKinds()) {
    SCOPED_TRACE(kind.service);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    kind.open(file(), [&](auto save, auto load) {
      save(1);
      LogCapture log;
      const FileSizeLimit full(LargestFile(file()));
      for (int value = 2; value <= 5; ++value) {
        save(value);
        EXPECT_EQ(load(), value);
      }
      ASSERT_EQ(log.lines().size(), 1u) << "said once, not on every save";
      EXPECT_TRUE(IsUnwritableLine(log.lines()[0], kind.service, file())) << log.lines()[0];
    });
    // The file kept what it had before it filled up.
    kind.open(file(), [&](auto, auto load) { EXPECT_EQ(load(), 1); });
  }
}

// Opened where nothing can be written: the run starts from what the file holds, goes on in
// memory, and leaves the file as it was.
TEST_F(StoreUnwritableFileTest, AFileThatCannotBeWrittenAtAllIsReadIntoMemory) {
  for (const StoreKind& kind : StoreKinds()) {
    SCOPED_TRACE(kind.service);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    kind.open(file(), [&](auto save, auto) { save(7); });
    const std::string before = ReadBytes(file());
    {
      LogCapture log;
      const FileSizeLimit full(0);
      kind.open(file(), [&](auto save, auto load) {
        EXPECT_EQ(load(), 7);
        save(8);
        save(9);
        EXPECT_EQ(load(), 9);
      });
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_TRUE(IsUnwritableLine(log.lines()[0], kind.service, file())) << log.lines()[0];
    }
    EXPECT_EQ(ReadBytes(file()), before);
  }
}

}  // namespace
}  // namespace engine
