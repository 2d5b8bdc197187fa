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

namespace engine {
namespace {

using testing::LogCapture;
using testing::RawConnection;
using testing::TempDir;

void Save(SaveStore& store, std::string_view key, const StoredValue& value) {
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
          return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(held));
        } else {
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
  EXPECT_EQ(store.LoadBool("tutorial-done", true), true);
  EXPECT_EQ(store.LoadBool("tutorial-done", false), false);
  EXPECT_EQ(store.LoadFloat("best-distance", 2.5f), 2.5f);
  EXPECT_EQ(store.Find("coins"), std::nullopt);
  EXPECT_EQ(store.file(), file());
  EXPECT_TRUE(std::filesystem::exists(file()));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveStoreTest, EveryValueComesBackExactlyFromTheSameAndANewInstance) {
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
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
  };
  const auto key = [](std::size_t i) { return "key-" + std::to_string(i); };
  // A default of the value's type that differs from it.
  const auto defaultFor = [](const StoredValue& value) {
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
  SaveStore reader(file());
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(Describe(values[i]));
    EXPECT_EQ(Describe(Load(reader, key(i), defaultFor(values[i]))), Describe(values[i]));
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
};

TEST_F(SaveStoreTest, AKeyKeepsItsTypeAndReportsEveryOtherOne) {
  const std::vector<MismatchCase> cases = {
      {12, true, "int", "bool"},     {12, 0.5f, "int", "float"},  {true, 12, "bool", "int"},
      {true, 0.5f, "bool", "float"}, {0.75f, 12, "float", "int"}, {0.75f, false, "float", "bool"},
  };
  SaveStore store(file());
  for (const MismatchCase& c : cases) {
    SCOPED_TRACE(c.storedName + " asked as " + c.otherName);
    const std::string key = c.storedName + "-key";
    Save(store, key, c.stored);
    log_.Clear();

    EXPECT_EQ(Describe(Load(store, key, c.other)), Describe(c.other));
    Save(store, key, c.other);

    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "SAVE STORE LOAD ERROR -> KEY " + key + " HOLDS " + c.storedName +
                                    ", NOT " + c.otherName,
                                "SAVE STORE SAVE ERROR -> KEY " + key + " HOLDS " + c.storedName +
                                    ", NOT " + c.otherName,
                            }));
    EXPECT_EQ(Describe(store.Find(key)), Describe(c.stored));
  }
}

// SQLite would store NaN as NULL and hand it back as 0, so it is refused instead.
TEST_F(SaveStoreTest, NotANumberIsRefusedAndTheOldValueKept) {
  SaveStore store(file());
  store.SaveFloat("speed", 1.25f);
  store.SaveFloat("speed", std::numeric_limits<float>::quiet_NaN());

  EXPECT_EQ(store.LoadFloat("speed", 0.0f), 1.25f);
  EXPECT_EQ(log_.lines(), std::vector<std::string>{
                              "SAVE STORE SAVE ERROR -> KEY speed: NOT NULL constraint failed: "
                              "saves.value"});
}

TEST_F(SaveStoreTest, KeysAreStoredAsTextNeverReadAsSql) {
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
  EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Query("SELECT key, type, typeof(value), value FROM saves ORDER BY key"),
            "coins|int|integer|40;sound|bool|integer|1;volume|float|real|0.5");
}

TEST_F(SaveStoreTest, AFailedStatementIsReportedAndTheStoreCarriesOn) {
  SaveStore store(file());
  store.SaveInt("coins", 3);
  {
    RawConnection other(file());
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
    close(pipeEnds[0]);
    SaveStore store(file());
    store.SaveInt("coins", 4242);
    const char acknowledged = 'k';
    if (write(pipeEnds[1], &acknowledged, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(pipeEnds[1]);
  char acknowledged = 0;
  const ssize_t received = read(pipeEnds[0], &acknowledged, 1);
  close(pipeEnds[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(received, 1) << "the child ended before acknowledging its save";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SaveStore reopened(file());
  EXPECT_EQ(reopened.LoadInt("coins", 0), 4242);
  EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
}  // namespace engine
