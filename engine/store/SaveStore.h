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
// Every save is committed before it returns. A key keeps the type it was first saved with:
// loading or saving it as another type is reported and changes nothing. Failures are logged
// and answered with the caller's default; nothing here throws.
class SaveStore {
 public:
  // Opens the file, or creates it and its folders.
  explicit SaveStore(std::filesystem::path file);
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
    // Empty when the file names a type this store does not know.
    std::optional<StoredValue> value;
  };

  std::optional<StoredRow> Read(std::string_view key);
  // Returns the stored value when it has the default's type, else the default.
  StoredValue Load(std::string_view key, const StoredValue& defaultValue);
  void Save(std::string_view key, const StoredValue& value);

  std::filesystem::path file_;
  SqliteDatabase database_;
  SqliteStatement select_;
  SqliteStatement upsert_;
};

}  // namespace engine
