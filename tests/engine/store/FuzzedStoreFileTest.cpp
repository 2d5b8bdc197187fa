#include <gtest/gtest.h>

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

using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WithSuffix;
using testing::WriteBytes;

// Store files the fuzzers (scripts/fuzz saves, preferences) found that passed the store's check
// when opened and then failed later: every read and write of a key behind a damaged index
// failed, the value saved read back as another row's, or no write was taken at all. Each is
// moved aside at open like any other damaged file, and the key works again.
struct FuzzedFile {
  const char* fixture;  // in tests/data/fuzz
  const char* service;
  // Opens the store, saves a value under a key the file held and reads it back.
  std::function<bool(const std::filesystem::path&)> savesAndReadsBack;
};

const std::vector<FuzzedFile> kFuzzedFiles = {
    {"saves-key-index-disagrees.db", "SAVE STORE",
     [](const std::filesystem::path& file) {
       SaveStore store(file);
       store.SaveInt("BgyzHVVtOLPQT7aXnLzKi8lr6qMWkIb3", 2);
       return store.LoadInt("BgyzHVVtOLPQT7aXnLzKi8lr6qMWkIb3", 0) == 2;
     }},
    {"preferences-key-index-damaged.db", "PREFERENCE STORE",
     [](const std::filesystem::path& file) {
       PreferenceStore store(file);
       store.SetInt("session_count", 1);
       return store.GetInt("session_count", 0) == 1;
     }},
    // Sound, but its header asks for a later SQLite to write it: every write was refused, in
    // the memory copy too.
    {"preferences-later-write-format.db", "PREFERENCE STORE",
     [](const std::filesystem::path& file) {
       PreferenceStore store(file);
       store.SetInt("session_count", 4);
       return store.GetInt("session_count", 0) == 4;
     }},
};

TEST(FuzzedStoreFileTest, AFileThatFailsItsKeysAfterOpeningIsMovedAsideAtOpenAndTheKeyWorksAgain) {
  for (const FuzzedFile& fuzzed : kFuzzedFiles) {
    SCOPED_TRACE(fuzzed.fixture);
    TempDir dir;
    const std::filesystem::path file = dir.path() / "store.db";
    const std::string bytes =
        ReadBytes(std::filesystem::path(KORVANDEL_TEST_DATA_DIR) / "fuzz" / fuzzed.fixture);
    ASSERT_FALSE(bytes.empty());
    WriteBytes(file, bytes);
    LogCapture log;

    EXPECT_TRUE(fuzzed.savesAndReadsBack(file));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{std::string(fuzzed.service) + " OPEN ERROR -> FILE " +
                                       file.string() + " IS CORRUPT, MOVED TO " + file.string() +
                                       ".corrupt-1, STARTING EMPTY"});
    EXPECT_TRUE(ReadBytes(WithSuffix(file, ".corrupt-1")) == bytes) << "moved file changed";
  }
}

// A file that the fuzzer's build of SQLite could neither write nor read (its header asks for
// more memory than the allocator gives: "out of memory" at open, then malformed) left the run
// with values in memory, and copying the damaged file into that memory broke the copy too, so
// a saved value was lost at once. Where the allocator gives the memory, the file reads as
// corrupt and is moved aside; either way exactly one line, and the value saved reads back.
TEST(FuzzedStoreFileTest, AFileThatCannotBeOpenedAtAllStillKeepsTheValuesSaved) {
  TempDir dir;
  const std::filesystem::path file = dir.path() / "store.db";
  WriteBytes(file, ReadBytes(std::filesystem::path(KORVANDEL_TEST_DATA_DIR) / "fuzz" /
                             "preferences-opens-out-of-memory.db"));
  LogCapture log;
  PreferenceStore store(file);
  store.SetInt("session_count", 3);
  EXPECT_EQ(store.GetInt("session_count", 0), 3);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace engine
