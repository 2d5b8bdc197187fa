#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

using StoredValue = std::variant<int, bool, float>;

// The typed save store: one SQLite file of keys, each holding an int, a bool or a float.
// Every save is committed before it returns and replaces whatever the key held. A row that is
// not a value of the type asked for (another type, text, a number that does not fit, a row of
// another build) loads as missing, with one line naming the key and what it holds. Floats that
// are not finite are refused. When the file stops taking writes the store goes on in memory for
// the rest of the run, keeping what it held. Failures are logged and answered with the caller's
// default; nothing here throws.
class SaveStore {
 public:
  // Opens the file, or creates it and its folders; with ReadOnly access it only looks.
  explicit SaveStore(std::filesystem::path file,
                     SqliteDatabase::Access access = SqliteDatabase::Access::ReadWrite);
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  int LoadInt(std::string_view key, int defaultValue);
  bool LoadBool(std::string_view key, bool defaultValue);
  float LoadFloat(std::string_view key, float defaultValue);

  void SaveInt(std::string_view key, int value);
  void SaveBool(std::string_view key, bool value);
  void SaveFloat(std::string_view key, float value);

  // The stored value whatever its type, for a state dump; nullopt when the key is absent.
  std::optional<StoredValue> Find(std::string_view key);

  const std::filesystem::path& file() const { return file_; }

 private:
  struct StoredRow {
    std::string type;
    std::string text;  // the value as SQLite writes it out
    // Empty when the value is not one of the type the row names, or the type is unknown.
    std::optional<StoredValue> value;
  };
  struct Statements {
    explicit Statements(SqliteDatabase& database);
    SqliteStatement select;
    SqliteStatement upsert;
  };

  std::optional<StoredRow> Read(std::string_view key);
  // Returns the stored value when it has the default's type, else the default.
  StoredValue Load(std::string_view key, const StoredValue& defaultValue);
  void Save(std::string_view key, const StoredValue& value);
  SqliteStatement::WriteResult Write(std::string_view key, const StoredValue& value);

  std::filesystem::path file_;
  SqliteDatabase database_;
  // Prepared again when the store moves into memory.
  std::optional<Statements> statements_;
};

}  // namespace engine
