#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

// The integer preference store: one SQLite file of keys holding ints. Every change is committed
// before it returns. Failures are logged and answered with the caller's default; nothing here
// throws.
class PreferenceStore {
 public:
  // Opens the file, or creates it and its folders.
  explicit PreferenceStore(std::filesystem::path file);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue);
  void SetInt(std::string_view key, int value);
  // nullopt when the key is absent.
  std::optional<int> Find(std::string_view key);

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  SqliteDatabase database_;
  SqliteStatement select_;
  SqliteStatement upsert_;
};

}  // namespace engine
