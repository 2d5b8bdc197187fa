#pragma once

#include <filesystem>
#include <string_view>

#include "engine/store/SqliteStatement.h"

struct sqlite3;

namespace engine {

// One SQLite connection on one store file, in WAL mode with synchronous=NORMAL: every statement
// is committed when it finishes and survives the game being killed right after.
//
// The game must always start, so opening never fails. A file that is not a readable database
// is moved aside (kept, never deleted) and replaced by an empty store; if no file can be used
// at all, the store keeps its values in memory for this run. Either event is one error line.
class SqliteDatabase {
 public:
  // `schema` creates the store's table if it is missing; `service` names the store in log
  // lines, e.g. "SAVE STORE".
  SqliteDatabase(const std::filesystem::path& file, std::string_view schema,
                 std::string_view service);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  SqliteStatement Prepare(std::string_view sql);

 private:
  sqlite3* connection_ = nullptr;
};

}  // namespace engine
