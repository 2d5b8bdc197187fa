/*
 * Checks what SaveStore and PreferenceStore do when they are constructed on a file they cannot
 * use. The tests share one path: put bad content at the path, start a LogCapture, construct the
 * store, then check the log line, the moved file and the values read back. The capture has to
 * exist before the store, because the line under test is logged while the store opens. A damaged
 * file or a foreign table is moved to a numbered name and replaced, an empty file is simply used,
 * and a directory at the path leaves the store in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// Builds the whole expected log line, so a change to the wording, the path or the number fails the
// tests that compare it. The number is the one that ends the moved file's name: 1 for the first
// file moved aside from a path, 2 for the next.
std::string MovedLine(std::string_view service, const std::filesystem::path& file, int number) {
  return std::string(service) + " OPEN ERROR -> FILE " + file.string() + " IS CORRUPT, MOVED TO " +
         file.string() + ".corrupt-" + std::to_string(number) + ", STARTING EMPTY";
}

class StoreFileRecoveryTest : public ::testing::Test {
 protected:
  // The file does not exist until a test writes it. GoogleTest builds a new fixture for each test,
  // so a moved file from one test cannot shift the numbering in another.
  std::filesystem::path file() const { return dir_.path() / "saves.db"; }

  TempDir dir_;
};

// A linear congruential generator with a fixed seed, so a failure repeats with the same bytes. The
// unsigned state wraps on overflow by design, and the cast keeps bits 16 to 23, since the lowest
// bits of such a generator repeat after short cycles.
std::string PseudoRandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  unsigned state = 12345;
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  return bytes;
}

// The bytes of a real store holding enough keys to span many pages.
std::string HealthyStoreBytes(const std::filesystem::path& file) {
  {
    // The inner block destroys the store before the file is read, so the bytes are those of a
    // closed database and not of one still being written.
    SaveStore store(file);
    for (int i = 0; i < 1000; ++i) store.SaveInt("level-" + std::to_string(i), i);
  }
  return ReadBytes(file);
}

// Works on its own copy, so the healthy bytes can be reused for the next case. The range must lie
// inside the string: past the end, replace would still insert count bytes and the size would grow,
// and an offset beyond the end throws.
std::string Overwrite(std::string bytes, std::size_t offset, std::size_t count) {
  bytes.replace(offset, count, count, 'x');
  return bytes;
}

TEST_F(StoreFileRecoveryTest, ACorruptFileIsMovedAsideKeptAndReplacedByAnEmptyStore) {
  const std::string healthy = HealthyStoreBytes(dir_.path() / "healthy.db");
  // The length 16 in the header case takes in the literal's terminating zero byte, which belongs
  // to SQLite's header string; with the 4080 filler bytes the file is 4096 long. The cases cut
  // from healthy begin with a genuine header, so looking at the first bytes alone would not reject
  // them.
  const std::vector<std::pair<std::string, std::string>> garbageByKind = {
      {"random bytes", PseudoRandomBytes(4096)},
      {"text file", "coins=12\nlevel=3\n"},
      {"database header then garbage", std::string("SQLite format 3", 16) + std::string(4080, 'x')},
      {"database cut inside its header", healthy.substr(0, 40)},
      {"database cut in half", healthy.substr(0, healthy.size() / 2)},
      // Size and first page intact: only a check of every page finds these.
      {"database with a page overwritten", Overwrite(healthy, healthy.size() / 2, 4096)},
      {"database with its last cells overwritten", Overwrite(healthy, healthy.size() - 200, 200)},
  };
  for (const auto& [kind, garbage] : garbageByKind) {
    SCOPED_TRACE(kind);
    // A directory for each kind keeps the moved files apart, which is why the expected number is 1
    // on every pass.
    const std::filesystem::path file = dir_.path() / kind / "saves.db";
    std::filesystem::create_directory(file.parent_path());
    WriteBytes(file, garbage);
    {
      LogCapture log;
      SaveStore store(file);
      EXPECT_EQ(log.lines(), std::vector<std::string>{MovedLine("SAVE STORE", file, 1)});
      // The fallback 3 coming back shows that the new store is empty. The 8 saved next is read
      // again after the block has closed this store.
      EXPECT_EQ(store.LoadInt("coins", 3), 3);
      store.SaveInt("coins", 8);
    }
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not kilobytes of
    // binary data.
    EXPECT_TRUE(ReadBytes(WithSuffix(file, ".corrupt-1")) == garbage) << "moved file changed";
    LogCapture log;
    // A second open of the same path must find the replacement healthy: it returns the saved 8,
    // not the fallback 0, and logs nothing.
    EXPECT_EQ(SaveStore(file).LoadInt("coins", 0), 8);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST_F(StoreFileRecoveryTest, ASecondCorruptionNeverOverwritesTheFirstMovedFile) {
  LogCapture log;
  WriteBytes(file(), "first garbage");
  // The store is a temporary, destroyed at the end of the statement, so it is closed before the
  // next WriteBytes truncates the file and fills it with new garbage.
  SaveStore(file()).SaveInt("coins", 1);
  WriteBytes(file(), "second garbage");
  SaveStore(file()).SaveInt("coins", 2);

  // One capture spans both opens, so this checks the order of the lines as well as the step from 1
  // to 2.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{MovedLine("SAVE STORE", file(), 1),
                                                   MovedLine("SAVE STORE", file(), 2)}));
  EXPECT_EQ(ReadBytes(WithSuffix(file(), ".corrupt-1")), "first garbage");
  EXPECT_EQ(ReadBytes(WithSuffix(file(), ".corrupt-2")), "second garbage");
}

// A stale log beside the fresh file would be replayed into it, so the companions move too.
// (SQLite rebuilds the shared-memory index whenever it opens a log, so only the log's bytes are
// worth keeping.)
TEST_F(StoreFileRecoveryTest, CompanionFilesMoveWithTheCorruptFile) {
  // All three files must be in place before the store is constructed, since the move happens
  // during the open.
  WriteBytes(file(), "garbage");
  WriteBytes(WithSuffix(file(), "-wal"), "old log");
  WriteBytes(WithSuffix(file(), "-shm"), "old index");
  LogCapture log;
  SaveStore store(file());
  store.SaveInt("coins", 6);

  EXPECT_EQ(log.lines(), std::vector<std::string>{MovedLine("SAVE STORE", file(), 1)});
  EXPECT_EQ(ReadBytes(WithSuffix(file(), ".corrupt-1-wal")), "old log");
  EXPECT_TRUE(std::filesystem::exists(WithSuffix(file(), ".corrupt-1-shm")));
  EXPECT_EQ(store.LoadInt("coins", 0), 6);
}

// SQLite treats a file of zero length as a new database, so nothing is moved or logged. The
// fallback true differs from the saved false, so the load can only pass by finding the stored
// value.
TEST_F(StoreFileRecoveryTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  WriteBytes(file(), "");
  LogCapture log;
  SaveStore store(file());
  store.SaveBool("sound", false);

  EXPECT_EQ(store.LoadBool("sound", true), false);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(std::filesystem::exists(WithSuffix(file(), ".corrupt-1")));
}

TEST_F(StoreFileRecoveryTest, AFileThatCannotBeOpenedLeavesAStoreInMemoryForThisRun) {
  // A directory at the store's path cannot be opened as a database, whatever rights the test runs
  // with.
  std::filesystem::create_directory(file());
  LogCapture log;
  SaveStore store(file());
  store.SaveInt("coins", 9);

  EXPECT_EQ(store.LoadInt("coins", 0), 9);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"SAVE STORE OPEN ERROR -> FILE " + file().string() +
                                     ": IT IS NOT A REGULAR FILE, KEEPING "
                                     "VALUES IN MEMORY ONLY"});
  // The directory is still in place, neither moved aside nor replaced by a fresh file.
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

struct ShapeCase {
  std::string label;
  std::string table;  // the CREATE TABLE the file was made with
  std::string row;    // an INSERT into it
};

// A file whose table the store cannot use as it is, from a hand edit or another program, is no
// better than a damaged one: it is moved aside the same way and the store starts afresh.
TEST_F(StoreFileRecoveryTest, AFileWhoseTableHasAnotherShapeIsMovedAsideLikeACorruptOne) {
  // Each case departs in one way from a table with a unique text key, a text type and a value
  // column of no declared type. The rows are valid for their own tables, so the files are sound
  // databases and only the shape can get them rejected. In the second case the TEXT column would
  // turn a stored number into text.
  const std::vector<ShapeCase> saveCases = {
      {"no type column", "CREATE TABLE saves(key TEXT PRIMARY KEY, value NOT NULL)",
       "INSERT INTO saves VALUES('coins', 3)"},
      {"value of another type",
       "CREATE TABLE saves(key TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
       "INSERT INTO saves VALUES('coins', 'int', '3')"},
      {"key not unique", "CREATE TABLE saves(key TEXT, type TEXT NOT NULL, value NOT NULL)",
       "INSERT INTO saves VALUES('coins', 'int', 3)"},
      {"a column more",
       "CREATE TABLE saves(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL, at INTEGER)",
       "INSERT INTO saves VALUES('coins', 'int', 3, 0)"},
  };
  for (const ShapeCase& c : saveCases) {
    SCOPED_TRACE(c.label);
    // The cases reuse one path. Without the wipe, the file moved in the previous pass would still
    // hold number 1 and this pass would log number 2.
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    // Query runs both statements in one call. The connection is a temporary and closes at the end
    // of this line, before the bytes are read and the store opens the file.
    testing::RawConnection(file()).Query(c.table + ";" + c.row);
    const std::string before = ReadBytes(file());
    LogCapture log;
    SaveStore store(file());
    store.SaveInt("coins", 5);

    EXPECT_EQ(store.LoadInt("coins", 0), 5);
    EXPECT_EQ(log.lines(), std::vector<std::string>{MovedLine("SAVE STORE", file(), 1)});
    EXPECT_EQ(ReadBytes(WithSuffix(file(), ".corrupt-1")), before);
  }

  // The preference table has its own shape, here broken by a TEXT value column. The last case's
  // moved file is still in the directory, but it carries another base name, so the count for this
  // path starts at 1.
  const std::filesystem::path prefs = dir_.path() / "prefs.db";
  testing::RawConnection(prefs).Query(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "INSERT INTO prefs VALUES('vibration', 'on')");
  LogCapture log;
  PreferenceStore store(prefs);
  store.SetInt("vibration", 0);
  EXPECT_EQ(store.GetInt("vibration", 1), 0);
  EXPECT_EQ(log.lines(), std::vector<std::string>{MovedLine("PREFERENCE STORE", prefs, 1)});
}

TEST_F(StoreFileRecoveryTest, TheCorruptPreferenceFileIsReportedUnderItsOwnName) {
  const std::filesystem::path prefs = dir_.path() / "prefs.db";
  WriteBytes(prefs, "not a database");
  LogCapture log;
  PreferenceStore store(prefs);
  store.SetInt("vibration", 0);

  EXPECT_EQ(log.lines(), std::vector<std::string>{MovedLine("PREFERENCE STORE", prefs, 1)});
  EXPECT_EQ(ReadBytes(WithSuffix(prefs, ".corrupt-1")), "not a database");
  // The fallback 1 differs from the stored 0, so this shows the replacement store took the write.
  EXPECT_EQ(store.GetInt("vibration", 1), 0);
}

}  // namespace
}  // namespace engine
