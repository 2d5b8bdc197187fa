#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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

  // The saves `saves` makes reach the file as one transaction, for the keys that belong to one
  // event (a stage and its level): killed at any moment, the file holds all of them or none.
  // Loads inside see the saves made so far; a call inside another joins the outer one.
  void SaveTogether(const std::function<void()>& saves);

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
    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
  };
  using PendingSave = std::pair<std::string, StoredValue>;

  std::optional<StoredRow> Read(std::string_view key);
  // Returns the stored value when it has the default's type, else the default.
  StoredValue Load(std::string_view key, const StoredValue& defaultValue);
  void Save(std::string_view key, const StoredValue& value);
  SqliteStatement::WriteResult Write(std::string_view key, const StoredValue& value);
  SqliteStatement::WriteResult WriteAll(const std::vector<PendingSave>& saves);
  const StoredValue* Pending(std::string_view key) const;

  std::filesystem::path file_;
  SqliteDatabase database_;
  // Prepared again when the store moves into memory.
  std::optional<Statements> statements_;
  // While SaveTogether runs: how deep its calls are, and what they saved, in order.
  int togetherDepth_ = 0;
  std::vector<PendingSave> pending_;
};

}  // namespace engine
