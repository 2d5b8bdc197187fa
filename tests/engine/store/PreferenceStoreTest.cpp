/*
 * Checks the store of int preferences against a real SQLite file: what a key gives when it is
 * absent, set, unusable or out of reach, and which log lines that leaves. A raw connection to the
 * same file plants rows and causes failures that the store's own calls cannot. The captured log is
 * part of the expected result, so silence is checked as strictly as an error.
 */
#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/store/StoreTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::RawConnection;
using testing::TempDir;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return dir_.path() / "data" / "prefs.db"; }

  TempDir dir_;
  LogCapture log_;
};

TEST_F(PreferenceStoreTest, AbsentKeysYieldTheDefaultSilently) {
  PreferenceStore store(file());

  EXPECT_EQ(store.GetInt("sound", 1), 1);
  EXPECT_EQ(store.Find("sound"), std::nullopt);
  EXPECT_EQ(store.file(), file());
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, TheLastValueSetIsKeptAcrossInstances) {
  const std::vector<int> values = {0, 1, -1, INT_MAX, INT_MIN};
  {
    PreferenceStore store(file());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string key = "pref-" + std::to_string(i);
      // Writing another value first makes the second call replace an existing row. The default of
      // 7 is not among the values, so a lost key cannot pass.
      store.SetInt(key, 12345);
      store.SetInt(key, values[i]);
      EXPECT_EQ(store.GetInt(key, 7), values[i]);
    }
  }
  // The first store is closed by now, so these values come from the file.
  PreferenceStore store(file());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store.Find("pref-" + std::to_string(i)), values[i]);
  }
  EXPECT_EQ(RawConnection(file()).Query("PRAGMA journal_mode"), "wal");
  EXPECT_TRUE(log_.lines().empty());
}

// Rows the store never writes: the game must see nothing there, not a wrapped or truncated
// number, and the next change must take the key over.
TEST_F(PreferenceStoreTest, ARowThatHoldsNoIntReadsAsMissingUntilTheNextSetReplacesIt) {
  // Each pair is the SQL literal planted and the text the log shows for it. Cut to 32 bits,
  // 4294967297 would read as 1 and -2147483649 as 2147483647.
  const std::vector<std::pair<std::string, std::string>> valueSqlAndShown = {
      {"4294967297", "4294967297"},
      {"-2147483649", "-2147483649"},
      {"1.5", "1.5"},
      {"'three'", "three"},
  };
  { PreferenceStore create(file()); }
  {
    // The store was opened and closed once just before, so the table is there to insert into.
    RawConnection raw(file());
    for (std::size_t i = 0; i < valueSqlAndShown.size(); ++i)
      raw.Query("INSERT INTO prefs VALUES('key-" + std::to_string(i) + "', " +
                valueSqlAndShown[i].first + ")");
  }
  PreferenceStore store(file());
  for (std::size_t i = 0; i < valueSqlAndShown.size(); ++i) {
    const std::string key = "key-" + std::to_string(i);
    SCOPED_TRACE(valueSqlAndShown[i].first);
    log_.Clear();
    EXPECT_EQ(store.GetInt(key, 6), 6);
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"PREFERENCE STORE GET ERROR -> KEY " + key +
                                                     " HOLDS " + valueSqlAndShown[i].second +
                                                     ", NOT AN int, TAKEN AS MISSING"});
    log_.Clear();
    store.SetInt(key, 2);
    EXPECT_EQ(store.GetInt(key, 6), 2);
    EXPECT_TRUE(log_.lines().empty());
  }
}

TEST_F(PreferenceStoreTest, AFailedStatementIsReportedAndTheStoreCarriesOn) {
  PreferenceStore store(file());
  store.SetInt("sound", 1);
  {
    RawConnection other(file());
    // This takes SQLite's write lock, so the next SetInt fails; closing the connection at the end
    // of the block rolls back and frees it.
    other.Query("BEGIN IMMEDIATE");
    store.SetInt("sound", 0);
  }
  EXPECT_EQ(store.GetInt("sound", 5), 1);
  RawConnection(file()).Query("DROP TABLE prefs");
  // With the table gone the caller's default comes back.
  EXPECT_EQ(store.GetInt("sound", 5), 5);

  EXPECT_EQ(log_.errors(), (std::vector<std::string>{
                               "PREFERENCE STORE SET ERROR -> KEY sound: database is locked",
                               "PREFERENCE STORE GET ERROR -> KEY sound: no such table: prefs",
                           }));
}

}  // namespace
}  // namespace engine
