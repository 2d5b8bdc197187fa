/*
 * Exercises the store of int, bool and float values on a real SQLite file, through odd values,
 * failing statements and a killed process. Test values travel as StoredValue variants: Save and
 * Load pick the typed call and Describe turns the result into text to compare, so one loop covers
 * all three types. Raw connections plant rows and hold locks that the store's own calls cannot,
 * and opening the file in a second store separates what reached the disk from what was only in
 * memory.
 */
#include "engine/store/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "tests/engine/store/StoreTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WalCommits.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::RawConnection;
using testing::TempDir;

void Save(SaveStore& store, std::string_view key, const StoredValue& value) {
  // The lambda takes the value by copy, so T is a plain int, bool or float. Taken by const
  // reference, T would match no branch and nothing would be saved, without a compile error.
  std::visit(
      [&](auto held) {
        using T = decltype(held);
        if constexpr (std::is_same_v<T, int>) store.SaveInt(key, held);
        if constexpr (std::is_same_v<T, bool>) store.SaveBool(key, held);
        if constexpr (std::is_same_v<T, float>) store.SaveFloat(key, held);
      },
      value);
}

// Loads `key` as the type of `defaultValue`.
StoredValue Load(SaveStore& store, std::string_view key, const StoredValue& defaultValue) {
  // The default does two jobs: its alternative picks the typed call and its value is what a
  // missing key gives back. A caller has to pass one that differs from the stored value to tell
  // the two apart.
  return std::visit(
      [&](auto held) -> StoredValue {
        using T = decltype(held);
        if constexpr (std::is_same_v<T, int>) return store.LoadInt(key, held);
        if constexpr (std::is_same_v<T, bool>) return store.LoadBool(key, held);
        if constexpr (std::is_same_v<T, float>) return store.LoadFloat(key, held);
      },
      defaultValue);
}

// Floats compare by bits, so -0 differs from 0 and a rounded float from the original.
std::string Describe(const std::optional<StoredValue>& value) {
  if (!value) return "absent";
  return std::visit(
      [](auto held) {
        using T = decltype(held);
        if constexpr (std::is_same_v<T, float>) {
          // For example, -0.0f gives 2147483648 here and 0.0f gives 0, although the two compare
          // equal as floats.
          return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(held));
        } else {
          // The type goes in front because to_string turns true into 1, which would otherwise look
          // the same as the int 1.
          return std::string(std::is_same_v<T, int> ? "int " : "bool ") + std::to_string(held);
        }
      },
      *value);
}

class SaveStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "data" / "saves.db"; }

  TempDir dir_;
  LogCapture log_;
};

TEST_F(SaveStoreTest, AbsentKeysYieldTheDefaultSilently) {
  SaveStore store(file());

  EXPECT_EQ(store.LoadInt("coins", 7), 7);
  // Asked with both defaults, so a load that gives a fixed answer cannot pass.
  EXPECT_EQ(store.LoadBool("tutorial-done", true), true);
  EXPECT_EQ(store.LoadBool("tutorial-done", false), false);
  EXPECT_EQ(store.LoadFloat("best-distance", 2.5f), 2.5f);
  EXPECT_EQ(store.Find("coins"), std::nullopt);
  EXPECT_EQ(store.file(), file());
  // Opening alone creates the file, as nothing has been saved yet.
  EXPECT_TRUE(std::filesystem::exists(file()));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveStoreTest, EveryValueComesBackExactlyFromTheSameAndANewInstance) {
  // The type of each literal picks the variant's alternative. The float limits and the smallest
  // denormal would show any rounding or flushing to zero on the way to the file and back.
  const std::vector<StoredValue> values = {
      0,
      -1,
      INT_MAX,
      INT_MIN,
      true,
      false,
      0.1f,
      1.0f / 3.0f,
      -0.0f,
      -123456.789f,
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
  };
  const auto key = [](std::size_t i) { return "key-" + std::to_string(i); };
  // A default of the value's type that differs from it.
  const auto defaultFor = [](const StoredValue& value) {
    // Zero and false give 1 or true, and everything else gives 0 or false; -0.0f counts as zero
    // and gives 1. A load that falls back to the default therefore never looks like the value
    // saved.
    return std::visit(
        [](auto held) -> StoredValue { return !held ? decltype(held)(1) : decltype(held)(0); },
        value);
  };
  {
    SaveStore writer(file());
    for (std::size_t i = 0; i < values.size(); ++i) {
      Save(writer, key(i), values[i]);
      EXPECT_EQ(Describe(Load(writer, key(i), defaultFor(values[i]))), Describe(values[i]));
    }
  }
  // The writer is closed here, so each value now has to come from the file.
  SaveStore reader(file());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(Describe(values[i]));
    EXPECT_EQ(Describe(Load(reader, key(i), defaultFor(values[i]))), Describe(values[i]));
    // Find takes no default, so the type it returns comes from the stored row alone.
    EXPECT_EQ(Describe(reader.Find(key(i))), Describe(values[i]));
  }
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveStoreTest, SavingTheSameTypeAgainReplacesTheValue) {
  SaveStore store(file());
  const std::vector<std::pair<StoredValue, StoredValue>> firstThenSecond = {
      {5, 9}, {true, false}, {1.5f, -2.25f}};
  for (const auto& [first, second] : firstThenSecond) {
    const std::string key = "slot-" + Describe(first);
    Save(store, key, first);
    Save(store, key, second);
    EXPECT_EQ(Describe(store.Find(key)), Describe(second));
  }
  EXPECT_TRUE(log_.lines().empty());
}

struct MismatchCase {
  StoredValue stored;
  StoredValue other;
  std::string storedName;
  std::string otherName;
  // As the error line prints it, so a stored true appears as 1.
  std::string storedText;
};

// Asking for another type than the key holds must neither block the key nor pass the value off
// as something it is not: the load sees nothing, and the next save takes the key over.
TEST_F(SaveStoreTest, AKeyAskedAsAnotherTypeLoadsAsMissingAndTheNextSaveReplacesIt) {
  // All six ordered pairs of two different types out of the three.
  const std::vector<MismatchCase> cases = {
      {12, true, "int", "bool", "12"},     {12, 0.5f, "int", "float", "12"},
      {true, 12, "bool", "int", "1"},      {true, 0.5f, "bool", "float", "1"},
      {0.75f, 12, "float", "int", "0.75"}, {0.75f, false, "float", "bool", "0.75"},
  };
  SaveStore store(file());
  for (const MismatchCase& c : cases) {
    SCOPED_TRACE(c.storedName + " asked as " + c.otherName);
    const std::string key = c.storedName + "-as-" + c.otherName;
    Save(store, key, c.stored);
    log_.Clear();

    EXPECT_EQ(Describe(Load(store, key, c.other)), Describe(c.other));
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{"SAVE STORE LOAD ERROR -> KEY " + key + " HOLDS " +
                                        c.storedName + " " + c.storedText + ", NOT AN " +
                                        c.otherName + ", TAKEN AS MISSING"}));
    log_.Clear();
    Save(store, key, c.other);
    EXPECT_EQ(Describe(store.Find(key)), Describe(c.other));
    // The key now holds the other type, so this load misses in turn. What it returns is its own
    // default, which happens to equal the value first stored, and it logs the single line counted
    // below.
    EXPECT_EQ(Describe(Load(store, key, c.stored)), Describe(c.stored));
    EXPECT_EQ(log_.lines().size(), 1u) << "only the load of the old type is reported";
  }
}

// Relies on StoredValue listing its alternatives in the order int, bool, float; another order
// would put wrong names in the expected lines.
std::string TypeName(const StoredValue& value) {
  return value.index() == 0 ? "int" : value.index() == 1 ? "bool" : "float";
}

// In each row `asked` and `next` have the same type but different values, so the load after the
// save can tell the replacement from the default.
struct ForeignRowCase {
  std::string label;
  std::string type;      // as written in the row
  std::string valueSql;  // the row's value as an SQL literal
  StoredValue asked;     // the type the game reads it as, with that default
  StoredValue next;      // what the game saves next
  std::string found;     // how the error line shows the row
};

// Rows the game never writes itself: hand edits, another build's rows, numbers that do not fit.
TEST_F(SaveStoreTest, ARowOfTheWrongKindIsMissingToTheGameUntilTheNextSaveReplacesIt) {
  // Cut to 32 bits, 4294967297 would pass as 1 and -2147483649 as 2147483647; 1e308 is far above
  // the largest float, about 3.4e38. The quotes inside valueSql make the value SQL text.
  const std::vector<ForeignRowCase> cases = {
      {"real in an int row", "int", "1.5", 7, 3, "int 1.5"},
      {"text in an int row", "int", "'three'", 7, 3, "int three"},
      {"int beyond 32 bits", "int", "4294967297", 7, 3, "int 4294967297"},
      {"int below 32 bits", "int", "-2147483649", 7, 3, "int -2147483649"},
      {"bool of 2", "bool", "2", false, true, "bool 2"},
      {"text in a bool row", "bool", "'yes'", false, true, "bool yes"},
      {"text in a float row", "float", "'abc'", 4.0f, 5.5f, "float abc"},
      {"float beyond float range", "float", "1e308", 4.0f, 5.5f, "float 1.0e+308"},
      {"type of another build", "double", "2.5", 4.0f, 5.5f, "double 2.5"},
  };
  { SaveStore create(file()); }
  {
    // The store was opened and closed once just before, so the table exists for these inserts.
    RawConnection raw(file());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      raw.Query("INSERT INTO saves VALUES('key-" + std::to_string(i) + "', '" + cases[i].type +
                "', " + cases[i].valueSql + ")");
    }
  }
  SaveStore store(file());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ForeignRowCase& c = cases[i];
    SCOPED_TRACE(c.label);
    const std::string key = "key-" + std::to_string(i);
    log_.Clear();
    EXPECT_EQ(Describe(Load(store, key, c.asked)), Describe(c.asked));
    // Find has no type to compare with and reports nothing for such a row, so the one line
    // expected below comes from the load.
    EXPECT_EQ(store.Find(key), std::nullopt);
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"SAVE STORE LOAD ERROR -> KEY " + key + " HOLDS " + c.found +
                                       ", NOT AN " + TypeName(c.asked) + ", TAKEN AS MISSING"});

    log_.Clear();
    Save(store, key, c.next);
    EXPECT_EQ(Describe(Load(store, key, c.asked)), Describe(c.next));
    EXPECT_TRUE(log_.lines().empty());
  }
  SaveStore reopened(file());
  // Row 2 held the int beyond 32 bits and was replaced by 3.
  EXPECT_EQ(reopened.LoadInt("key-2", 0), 3) << "the replacement is on disk";
}

// SQLite would store NaN as NULL, and nothing shows an infinite balance, so the store refuses
// what is not a finite number and keeps the old value.
TEST_F(SaveStoreTest, ANumberThatIsNotFiniteIsRefusedAndTheOldValueKept) {
  const std::vector<std::pair<float, std::string>> cases = {
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  SaveStore store(file());
  store.SaveFloat("speed", 1.25f);
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    log_.Clear();
    store.SaveFloat("speed", value);
    // The default is 0, so 1.25 can only be the value saved before the loop.
    EXPECT_EQ(store.LoadFloat("speed", 0.0f), 1.25f);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"SAVE STORE SAVE ERROR -> KEY speed: " + text +
                                                     " IS NOT A FINITE NUMBER, NOT SAVED"});
  }
}

TEST_F(SaveStoreTest, KeysAreStoredAsTextNeverReadAsSql) {
  // Quotes, a parameter mark, wildcards and letter case would each show up if a key became part of
  // the SQL or were matched loosely. Each key stores its own index, so two keys that fell together
  // would give one of them the wrong number.
  const std::vector<std::string> keys = {
      "coins", "Coins", "", "it's", "\"; DROP TABLE saves; --", "?1", "%_*", "ключ-уровня"};
  {
    SaveStore store(file());
    for (std::size_t i = 0; i < keys.size(); ++i) store.SaveInt(keys[i], static_cast<int>(i));
  }
  SaveStore store(file());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.LoadInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  }
  EXPECT_TRUE(log_.lines().empty());
}

// The file outlives any one build of the game, so its layout is checked directly.
TEST_F(SaveStoreTest, FileIsAWalDatabaseOfTypedRows) {
  {
    SaveStore store(file());
    store.SaveInt("coins", 40);
    store.SaveBool("sound", true);
    store.SaveFloat("volume", 0.5f);
  }
  RawConnection raw(file());
  // WAL mode is recorded in the database file, so a new connection sees it too.
  EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
  // Query joins columns with a bar and rows with a semicolon. A bool is kept as integer 1, so only
  // the type column tells it from an int.
  EXPECT_EQ(raw.Query("SELECT key, type, typeof(value), value FROM saves ORDER BY key"),
            "coins|int|integer|40;sound|bool|integer|1;volume|float|real|0.5");
}

TEST_F(SaveStoreTest, AFailedStatementIsReportedAndTheStoreCarriesOn) {
  SaveStore store(file());
  store.SaveInt("coins", 3);
  {
    RawConnection other(file());
    // This takes SQLite's write lock, so the save below fails. Closing the connection at the end
    // of the block rolls back and frees the lock, and the same store can then save 5 without being
    // reopened.
    other.Query("BEGIN IMMEDIATE");
    store.SaveInt("coins", 4);
    EXPECT_EQ(log_.errors(),
              std::vector<std::string>{"SAVE STORE SAVE ERROR -> KEY coins: database is locked"});
  }
  EXPECT_EQ(store.LoadInt("coins", 0), 3);
  store.SaveInt("coins", 5);
  EXPECT_EQ(store.LoadInt("coins", 0), 5);

  log_.Clear();
  RawConnection(file()).Query("DROP TABLE saves");
  EXPECT_EQ(store.LoadInt("coins", 11), 11);
  EXPECT_EQ(store.Find("coins"), std::nullopt);
  // Load and Find each leave a line, worded alike.
  EXPECT_EQ(log_.errors(), (std::vector<std::string>{
                               "SAVE STORE LOAD ERROR -> KEY coins: no such table: saves",
                               "SAVE STORE LOAD ERROR -> KEY coins: no such table: saves",
                           }));
}

// The child saves, acknowledges on a pipe only after SaveInt returned, and is killed while it
// waits; nothing in it gets a chance to flush or close the store.
TEST_F(SaveStoreTest, ASaveAcknowledgedBeforeTheProcessIsKilledIsThereOnReopen) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Each process closes the end it does not use. If the parent kept its write end open, its read
    // would wait for ever once the child had died without writing; with it closed, read returns 0.
    close(pipeEnds[0]);
    SaveStore store(file());
    store.SaveInt("coins", 4242);
    const char acknowledged = 'k';
    // _exit skips destructors and exit handlers, so the child does not clean up the fixture it
    // shares with the parent.
    if (write(pipeEnds[1], &acknowledged, 1) != 1) _exit(1);
    // The child must not leave this block, or a second copy of the test run would carry on from
    // here.
    for (;;) pause();
  }
  close(pipeEnds[1]);
  char acknowledged = 0;
  const ssize_t received = read(pipeEnds[0], &acknowledged, 1);
  close(pipeEnds[0]);
  // Killed and waited for before the assertions, so a failed one does not leave the child behind.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(received, 1) << "the child ended before acknowledging its save";
  // Shows that the signal ended the child, not an exit of its own in which the store might have
  // been closed.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SaveStore reopened(file());
  EXPECT_EQ(reopened.LoadInt("coins", 0), 4242);
  EXPECT_TRUE(log_.lines().empty());
}

// Keys saved together are one commit; inside, a load sees what was saved so far and a nested
// call joins the outer one.
TEST_F(SaveStoreTest, KeysSavedTogetherAreOneCommitAndReadBackInside) {
  SaveStore store(file());
  // Gives the write-ahead log a first commit, so there is a count to start from.
  store.SaveInt("stage", 0);
  const int before = testing::CommitsInWriteAheadLog(file());
  store.SaveTogether([&] {
    store.SaveInt("stage", 1);
    // The nested load has to see the stage of 1 not yet committed: 1 + 4 is 5, while the committed
    // 0 would give 4.
    store.SaveTogether([&] { store.SaveInt("level", store.LoadInt("stage", -1) + 4); });
    EXPECT_EQ(store.LoadInt("level", -1), 5);
    EXPECT_EQ(Describe(store.Find("stage")), "int 1");
    EXPECT_EQ(testing::CommitsInWriteAheadLog(file()), before) << "nothing written before the end";
  });
  // Exactly one more, so the nested call made no commit of its own.
  EXPECT_EQ(testing::CommitsInWriteAheadLog(file()), before + 1);
  SaveStore reopened(file());
  EXPECT_EQ(reopened.LoadInt("stage", -1), 1);
  EXPECT_EQ(reopened.LoadInt("level", -1), 5);
}

// The disk fills up during a save of several keys: the file keeps none of them (not the first
// alone), the run goes on in memory with all of them, in one line.
TEST_F(SaveStoreTest, KeysSavedTogetherOnAFullDiskStayTogetherInMemory) {
  {
    SaveStore store(file());
    store.SaveInt("stage", 0);
    // Started after the first save, so it counts only what the failing save and the loads after it
    // report.
    LogCapture log;
    {
      // The limit is the log's present size, so the log cannot grow by a single byte. The save
      // above has to come first, because the log file must exist to be measured.
      const testing::FileSizeLimit full(std::filesystem::file_size(file().string() + "-wal"));
      store.SaveTogether([&] {
        store.SaveInt("stage", 1);
        store.SaveInt("level", 0);
      });
    }
    // Both values are still there after the failed write, served from memory by the same store.
    EXPECT_EQ(store.LoadInt("stage", -1), 1);
    EXPECT_EQ(store.LoadInt("level", -1), 0);
    EXPECT_EQ(log.lines().size(), 1u);
  }
  SaveStore reopened(file());
  // The values in memory went with the first store: the file still has the old stage, and -1 is
  // the default because level never reached it.
  EXPECT_EQ(reopened.LoadInt("stage", -1), 0);
  EXPECT_EQ(reopened.LoadInt("level", -1), -1);
}

}  // namespace
}  // namespace engine
