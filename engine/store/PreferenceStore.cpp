/*
 * Keeps int preferences in one SQLite table, read and written through two prepared statements.
 * GetInt goes through Find and falls back to the default; SetInt hands Write to the database,
 * which reports a failure as text to be logged. The second callback prepares the statements anew,
 * so Write looks them up in statements_ on each run instead of keeping a reference.
 */
#include "engine/store/PreferenceStore.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr std::string_view kService = "PREFERENCE STORE";
// SQLite's INTEGER is only an affinity, so text can still sit in the column; that is why Find
// checks the kind of what it reads.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr std::string_view kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool FitsInt(std::int64_t number) {
  // Compared at 64 bits before narrowing: 2147483647 passes, 2147483648 does not.
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

}  // namespace

PreferenceStore::Statements::Statements(SqliteDatabase& database)
    : select(database.Prepare(kSelect)), upsert(database.Prepare(kUpsert)) {}

// database_ opens from the member file_, since the parameter has been moved from by then.
PreferenceStore::PreferenceStore(std::filesystem::path file, SqliteDatabase::Access access)
    : file_(std::move(file)), database_(file_, kSchema, kService, access) {
  statements_.emplace(database_);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  // A failed read gives the default too, after Find has logged it.
  return Find(key).value_or(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  const std::string failure = database_.Write(
      "SET", [&] { return Write(key, value); }, [this] { statements_.emplace(database_); });
  if (!failure.empty()) LogStoreError(kService, "SET", "KEY ", key, ": ", failure);
}

SqliteStatement::WriteResult PreferenceStore::Write(std::string_view key, int value) {
  SqliteStatement& upsert = statements_->upsert;
  const SqliteStatement::Scope scope(upsert);
  upsert.Bind(1, key);
  upsert.Bind(2, static_cast<std::int64_t>(value));
  return upsert.NextWrite();
}

std::optional<int> PreferenceStore::Find(std::string_view key) {
  SqliteStatement& select = statements_->select;
  const SqliteStatement::Scope scope(select);
  select.Bind(1, key);
  switch (select.Next()) {
    case SqliteStatement::Step::Row:
      if (select.ColumnKind(0) == SqliteStatement::Kind::Integer && FitsInt(select.IntColumn(0)))
        return static_cast<int>(select.IntColumn(0));
      LogStoreError(kService, "GET", "KEY ", key, " HOLDS ", select.TextColumn(0),
                    ", NOT AN int, TAKEN AS MISSING");
      return std::nullopt;
    case SqliteStatement::Step::Done:
      return std::nullopt;
    case SqliteStatement::Step::Failed:
      break;
  }
  LogStoreError(kService, "GET", "KEY ", key, ": ", select.failure());
  return std::nullopt;
}

}  // namespace engine
