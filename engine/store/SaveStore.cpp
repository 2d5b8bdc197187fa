/*
 * Stores int, bool and float values as rows of key, type name and value in one SQLite table. The
 * typed Load and Save calls wrap the value in a StoredValue, whose active alternative decides the
 * type name written and the type a row must have to be accepted. Inside SaveTogether, Save only
 * queues into pending_, which loads consult before the file; the outermost call then writes the
 * queue in one transaction. Failures are logged, and loads answer them with the default.
 */
#include "engine/store/SaveStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr std::string_view kService = "SAVE STORE";
// `value` has no declared type, so SQLite keeps it in the form it was bound, integer or real.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS saves(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr std::string_view kSelect = "SELECT type, value FROM saves WHERE key = ?1";
// A save replaces the row whatever it held, so a row of the wrong kind heals at the next save.
constexpr std::string_view kUpsert =
    "INSERT INTO saves(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// The names the file gives the alternatives of StoredValue.
template <typename T>
constexpr std::string_view kTypeName;
// These names are stored in the rows, so changing one makes existing rows of that type read as
// missing.
template <>
constexpr std::string_view kTypeName<int> = "int";
template <>
constexpr std::string_view kTypeName<bool> = "bool";
template <>
constexpr std::string_view kTypeName<float> = "float";

std::string_view TypeName(const StoredValue& value) {
  // `held` is taken by value so that decltype gives plain int, bool or float; a reference type
  // would match no name above.
  return std::visit([](auto held) { return kTypeName<decltype(held)>; }, value);
}

using Kind = SqliteStatement::Kind;

// Only a value that is exactly one of the row's type comes back: an int row must hold a whole
// number within 32 bits, a bool row 0 or 1, a float row a finite number within float range.
// Anything else (text, a wider number, a row written by another build) is not guessed at.
std::optional<StoredValue> Decode(std::string_view type, const SqliteStatement& row, int column) {
  const Kind kind = row.ColumnKind(column);
  // A stored 2 is a valid int but no bool; 3000000000 is neither.
  if (type == kTypeName<int> || type == kTypeName<bool>) {
    if (kind != Kind::Integer) return std::nullopt;
    const std::int64_t number = row.IntColumn(column);
    if (type == kTypeName<bool>) {
      if (number != 0 && number != 1) return std::nullopt;
      return number == 1;
    }
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(number);
  }
  if (type == kTypeName<float>) {
    if (kind != Kind::Real && kind != Kind::Integer) return std::nullopt;
    const double number = row.RealColumn(column);
    // Checked before the cast, which is undefined for a double beyond float's range, such as 1e39.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
      return std::nullopt;
    return static_cast<float>(number);
  }
  return std::nullopt;
}

// Floats go in as REAL so they come back bit for bit; bools as 0 and 1.
void BindValue(SqliteStatement& statement, int index, const StoredValue& value) {
  std::visit(
      [&](auto held) {
        if constexpr (std::is_same_v<decltype(held), float>) {
          statement.Bind(index, static_cast<double>(held));
        } else {
          statement.Bind(index, static_cast<std::int64_t>(held));
        }
      },
      value);
}

bool IsFinite(const StoredValue& value) {
  const float* number = std::get_if<float>(&value);
  return number == nullptr || std::isfinite(*number);
}

}  // namespace

// BEGIN IMMEDIATE takes the write lock at once, so a rival writer is met at the first step and not
// after some keys are written.
SaveStore::Statements::Statements(SqliteDatabase& database)
    : select(database.Prepare(kSelect)),
      upsert(database.Prepare(kUpsert)),
      begin(database.Prepare("BEGIN IMMEDIATE")),
      commit(database.Prepare("COMMIT")),
      rollback(database.Prepare("ROLLBACK")) {}

SaveStore::SaveStore(std::filesystem::path file, SqliteDatabase::Access access)
    : file_(std::move(file)), database_(file_, kSchema, kService, access) {
  statements_.emplace(database_);
}

int SaveStore::LoadInt(std::string_view key, int defaultValue) {
  // get cannot throw: Load returns a stored value only if it has the default's alternative, or
  // else the default itself.
  return std::get<int>(Load(key, defaultValue));
}

bool SaveStore::LoadBool(std::string_view key, bool defaultValue) {
  return std::get<bool>(Load(key, defaultValue));
}

float SaveStore::LoadFloat(std::string_view key, float defaultValue) {
  return std::get<float>(Load(key, defaultValue));
}

void SaveStore::SaveInt(std::string_view key, int value) {
  Save(key, value);
}

void SaveStore::SaveBool(std::string_view key, bool value) {
  Save(key, value);
}

void SaveStore::SaveFloat(std::string_view key, float value) {
  Save(key, value);
}

void SaveStore::SaveTogether(const std::function<void()>& saves) {
  ++togetherDepth_;
  saves();
  // Of two nested calls the inner takes the depth from 2 to 1 and returns with its saves still
  // queued; the outer takes it to 0 and writes them all.
  if (--togetherDepth_ > 0 || pending_.empty()) return;
  const std::vector<PendingSave> together = std::exchange(pending_, {});
  const std::string failure = database_.Write(
      "SAVE", [&] { return WriteAll(together); }, [this] { statements_.emplace(database_); });
  if (failure.empty()) return;
  std::string keys;
  for (const auto& [key, value] : together) keys += (keys.empty() ? "" : ", ") + key;
  LogStoreError(kService, "SAVE", "KEYS ", keys, ": ", failure);
}

const StoredValue* SaveStore::Pending(std::string_view key) const {
  // Newest first: after 5 and then 7 are queued for one key, 7 is the value found. The pointer
  // lasts only until pending_ changes.
  for (auto save = pending_.rbegin(); save != pending_.rend(); ++save)
    if (save->first == key) return &save->second;
  return nullptr;
}

std::optional<StoredValue> SaveStore::Find(std::string_view key) {
  if (const StoredValue* pending = Pending(key)) return *pending;
  std::optional<StoredRow> row = Read(key);
  return row ? std::move(row->value) : std::nullopt;
}

std::optional<SaveStore::StoredRow> SaveStore::Read(std::string_view key) {
  SqliteStatement& select = statements_->select;
  const SqliteStatement::Scope scope(select);
  select.Bind(1, key);
  switch (select.Next()) {
    case SqliteStatement::Step::Row: {
      std::string type = select.TextColumn(0);
      std::optional<StoredValue> value = Decode(type, select, 1);
      // The outer optional tells whether there was a row, the inner one whether it decoded; type
      // and text are kept so that Load can name what it refused.
      return StoredRow{std::move(type), select.TextColumn(1), std::move(value)};
    }
    case SqliteStatement::Step::Done:
      return std::nullopt;
    case SqliteStatement::Step::Failed:
      break;
  }
  LogStoreError(kService, "LOAD", "KEY ", key, ": ", select.failure());
  return std::nullopt;
}

StoredValue SaveStore::Load(std::string_view key, const StoredValue& defaultValue) {
  if (const StoredValue* pending = Pending(key);
      pending && pending->index() == defaultValue.index())
    return *pending;
  const std::optional<StoredRow> row = Read(key);
  if (!row) return defaultValue;
  // Types are not converted here: LoadFloat on an int row holding 3 logs the row and gives the
  // default.
  if (row->value && row->value->index() == defaultValue.index()) return *row->value;
  LogStoreError(kService, "LOAD", "KEY ", key, " HOLDS ", row->type, " ", row->text, ", NOT AN ",
                TypeName(defaultValue), ", TAKEN AS MISSING");
  return defaultValue;
}

void SaveStore::Save(std::string_view key, const StoredValue& value) {
  // Refused before queuing, because SQLite binds NaN as NULL, which the NOT NULL column rejects
  // and would fail the whole batch.
  if (!IsFinite(value)) {
    LogStoreError(kService, "SAVE", "KEY ", key, ": ", std::to_string(std::get<float>(value)),
                  " IS NOT A FINITE NUMBER, NOT SAVED");
    return;
  }
  if (togetherDepth_ > 0) {
    pending_.emplace_back(key, value);
    return;
  }
  const std::string failure = database_.Write(
      "SAVE", [&] { return Write(key, value); }, [this] { statements_.emplace(database_); });
  if (!failure.empty()) LogStoreError(kService, "SAVE", "KEY ", key, ": ", failure);
}

SqliteStatement::WriteResult SaveStore::Write(std::string_view key, const StoredValue& value) {
  SqliteStatement& upsert = statements_->upsert;
  const SqliteStatement::Scope scope(upsert);
  upsert.Bind(1, key);
  upsert.Bind(2, TypeName(value));
  BindValue(upsert, 3, value);
  return upsert.NextWrite();
}

// A failed step rolls back what the transaction wrote, so a retry in memory starts clean and the
// file keeps none of the event's keys.
SqliteStatement::WriteResult SaveStore::WriteAll(const std::vector<PendingSave>& saves) {
  const auto step = [](SqliteStatement& statement) {
    const SqliteStatement::Scope scope(statement);
    return statement.NextWrite();
  };
  SqliteStatement::WriteResult result = step(statements_->begin);
  if (!result.written) return result;
  for (const auto& [key, value] : saves) {
    result = Write(key, value);
    if (!result.written) break;
  }
  // Commits only if every key went in; a failed commit also falls through to the rollback.
  if (result.written) result = step(statements_->commit);
  // The rollback's own result is dropped, so the caller logs the step that failed first.
  if (!result.written) step(statements_->rollback);
  return result;
}

}  // namespace engine
