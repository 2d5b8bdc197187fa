#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

// The integer preference store: one SQLite file of keys holding ints. Every change is committed
// before it returns. A row that does not hold a whole number within 32 bits reads as missing,
// with one line naming the key and what it holds, and the next change replaces it. When the
// file stops taking writes the store goes on in memory for the rest of the run. Failures are
// logged and answered with the caller's default; nothing here throws.
class PreferenceStore {
 public:
  // Opens the file, or creates it and its folders; with ReadOnly access it only looks.
  explicit PreferenceStore(std::filesystem::path file,
                           SqliteDatabase::Access access = SqliteDatabase::Access::ReadWrite);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue);
  void SetInt(std::string_view key, int value);
  // nullopt when the key is absent or holds no int.
  std::optional<int> Find(std::string_view key);

  const std::filesystem::path& file() const { return file_; }

 private:
  struct Statements {
    explicit Statements(SqliteDatabase& database);
    SqliteStatement select;
    SqliteStatement upsert;
  };

  SqliteStatement::WriteResult Write(std::string_view key, int value);

  std::filesystem::path file_;
  SqliteDatabase database_;
  // Prepared again when the store moves into memory.
  std::optional<Statements> statements_;
};

}  // namespace engine
