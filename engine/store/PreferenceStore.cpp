#include "engine/store/PreferenceStore.h"

#include <cstdint>
#include <utility>

#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr std::string_view kService = "PREFERENCE STORE";
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr std::string_view kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file)
    : file_(std::move(file)),
      database_(file_, kSchema, kService),
      select_(database_.Prepare(kSelect)),
      upsert_(database_.Prepare(kUpsert)) {}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  return Find(key).value_or(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  const SqliteStatement::Scope scope(upsert_);
  upsert_.Bind(1, key);
  upsert_.Bind(2, static_cast<std::int64_t>(value));
  if (upsert_.Next() == SqliteStatement::Step::Failed) {
    LogStoreError(kService, "SET", "KEY ", key, ": ", upsert_.failure());
  }
}

std::optional<int> PreferenceStore::Find(std::string_view key) {
  const SqliteStatement::Scope scope(select_);
  select_.Bind(1, key);
  switch (select_.Next()) {
    case SqliteStatement::Step::Row:
      return static_cast<int>(select_.IntColumn(0));
    case SqliteStatement::Step::Done:
      return std::nullopt;
    case SqliteStatement::Step::Failed:
      break;
  }
  LogStoreError(kService, "GET", "KEY ", key, ": ", select_.failure());
  return std::nullopt;
}

}  // namespace engine
