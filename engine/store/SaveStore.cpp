#include "engine/store/SaveStore.h"

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr std::string_view kService = "SAVE STORE";
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS saves(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr std::string_view kSelect = "SELECT type, value FROM saves WHERE key = ?1";
// A value of another type leaves the row as it is, which the caller sees as no change.
constexpr std::string_view kUpsert =
    "INSERT INTO saves(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value WHERE type = excluded.type";

// The names the file gives the alternatives of StoredValue.
template <typename T>
constexpr std::string_view kTypeName;
template <>
constexpr std::string_view kTypeName<int> = "int";
template <>
constexpr std::string_view kTypeName<bool> = "bool";
template <>
constexpr std::string_view kTypeName<float> = "float";

std::string_view TypeName(const StoredValue& value) {
  return std::visit([](auto held) { return kTypeName<decltype(held)>; }, value);
}

std::optional<StoredValue> Decode(std::string_view type, const SqliteStatement& row, int column) {
  if (type == kTypeName<int>) return static_cast<int>(row.IntColumn(column));
  if (type == kTypeName<bool>) return row.IntColumn(column) != 0;
  if (type == kTypeName<float>) return static_cast<float>(row.RealColumn(column));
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

void LogTypeMismatch(std::string_view method, std::string_view key, std::string_view stored,
                     std::string_view requested) {
  LogStoreError(kService, method, "KEY ", key, " HOLDS ", stored, ", NOT ", requested);
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path file)
    : file_(std::move(file)),
      database_(file_, kSchema, kService),
      select_(database_.Prepare(kSelect)),
      upsert_(database_.Prepare(kUpsert)) {}

int SaveStore::LoadInt(std::string_view key, int defaultValue) {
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

std::optional<StoredValue> SaveStore::Find(std::string_view key) {
  std::optional<StoredRow> row = Read(key);
  return row ? std::move(row->value) : std::nullopt;
}

std::optional<SaveStore::StoredRow> SaveStore::Read(std::string_view key) {
  const SqliteStatement::Scope scope(select_);
  select_.Bind(1, key);
  switch (select_.Next()) {
    case SqliteStatement::Step::Row: {
      std::string type = select_.TextColumn(0);
      std::optional<StoredValue> value = Decode(type, select_, 1);
      return StoredRow{std::move(type), std::move(value)};
    }
    case SqliteStatement::Step::Done:
      return std::nullopt;
    case SqliteStatement::Step::Failed:
      break;
  }
  LogStoreError(kService, "LOAD", "KEY ", key, ": ", select_.failure());
  return std::nullopt;
}

StoredValue SaveStore::Load(std::string_view key, const StoredValue& defaultValue) {
  const std::optional<StoredRow> row = Read(key);
  if (!row) return defaultValue;
  if (row->value && row->value->index() == defaultValue.index()) return *row->value;
  LogTypeMismatch("LOAD", key, row->type, TypeName(defaultValue));
  return defaultValue;
}

void SaveStore::Save(std::string_view key, const StoredValue& value) {
  {
    const SqliteStatement::Scope scope(upsert_);
    upsert_.Bind(1, key);
    upsert_.Bind(2, TypeName(value));
    BindValue(upsert_, 3, value);
    if (upsert_.Next() == SqliteStatement::Step::Failed) {
      LogStoreError(kService, "SAVE", "KEY ", key, ": ", upsert_.failure());
      return;
    }
    if (upsert_.Changes() > 0) return;
  }
  if (const std::optional<StoredRow> row = Read(key)) {
    LogTypeMismatch("SAVE", key, row->type, TypeName(value));
  }
}

}  // namespace engine
