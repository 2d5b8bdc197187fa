#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>

#include "engine/store/StoreLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class Outcome { Ready, Corrupt, Failed };

struct Connection {
  sqlite3* handle = nullptr;
  Outcome outcome = Outcome::Failed;
  std::string error;
};

bool IsCorruption(int result) {
  const int primary = result & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int CopyFirstCell(void* target, int columns, char** values, char** /*names*/) {
  auto& cell = *static_cast<std::string*>(target);
  if (cell.empty() && columns > 0 && values[0] != nullptr) cell = values[0];
  return SQLITE_OK;
}

// Runs `sql` and returns the first cell of its first row through `firstCell`.
int Execute(sqlite3* handle, const std::string& sql, std::string& firstCell) {
  return sqlite3_exec(handle, sql.c_str(), CopyFirstCell, &firstCell, nullptr);
}

Connection Fail(Connection connection, int result) {
  connection.outcome = IsCorruption(result) ? Outcome::Corrupt : Outcome::Failed;
  connection.error =
      connection.handle == nullptr ? sqlite3_errstr(result) : sqlite3_errmsg(connection.handle);
  return connection;
}

// The integrity check runs before anything writes, so a damaged file is moved aside exactly
// as it was found.
Connection Connect(const std::string& name, std::string_view schema) {
  Connection connection;
  int result = sqlite3_open_v2(name.c_str(), &connection.handle,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) return Fail(connection, result);

  std::string verdict;
  result = Execute(connection.handle, "PRAGMA quick_check", verdict);
  if (result != SQLITE_OK) return Fail(connection, result);
  if (verdict != "ok") {
    connection.outcome = Outcome::Corrupt;
    connection.error = verdict;
    return connection;
  }
  for (const std::string& step : {std::string("PRAGMA journal_mode=WAL"),
                                  std::string("PRAGMA synchronous=NORMAL"), std::string(schema)}) {
    std::string ignored;
    result = Execute(connection.handle, step, ignored);
    if (result != SQLITE_OK) return Fail(connection, result);
  }
  connection.outcome = Outcome::Ready;
  return connection;
}

void Disconnect(Connection& connection) {
  if (connection.handle == nullptr) return;
  // A damaged file keeps its write-ahead log as it was instead of having it merged in.
  sqlite3_db_config(connection.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(connection.handle);
  connection.handle = nullptr;
}

// SQLite keeps these next to a database file. A stale log left beside the fresh file would be
// replayed into it, so they move with the file, under names that keep them paired with it.
constexpr std::array<std::string_view, 2> kCompanionSuffixes = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  std::string name = file.string();
  name += suffix;
  return name;
}

bool IsTaken(const fs::path& file) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(file, ignored));
}

bool IsFreeName(const fs::path& file) {
  return !IsTaken(file) &&
         std::none_of(kCompanionSuffixes.begin(), kCompanionSuffixes.end(),
                      [&](std::string_view suffix) { return IsTaken(WithSuffix(file, suffix)); });
}

fs::path FirstFreeCorruptName(const fs::path& file) {
  for (int number = 1;; ++number) {
    fs::path candidate = WithSuffix(file, ".corrupt-" + std::to_string(number));
    if (IsFreeName(candidate)) return candidate;
  }
}

std::error_code MoveAside(const fs::path& file, const fs::path& target) {
  std::error_code error;
  fs::rename(file, target, error);
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (!error && IsTaken(companion)) fs::rename(companion, WithSuffix(target, suffix), error);
  }
  return error;
}

Connection ReplaceCorruptFile(Connection corrupt, const fs::path& file, std::string_view schema,
                              std::string_view service) {
  Disconnect(corrupt);
  const fs::path target = FirstFreeCorruptName(file);
  if (const std::error_code error = MoveAside(file, target)) {
    corrupt.error =
        "IT IS CORRUPT AND COULD NOT BE MOVED TO " + target.string() + " (" + error.message() + ")";
    return corrupt;
  }
  LogStoreError(service, "OPEN", "FILE ", file.string(), " IS CORRUPT, MOVED TO ", target.string(),
                ", STARTING EMPTY");
  return Connect(file.string(), schema);
}

}  // namespace

SqliteDatabase::SqliteDatabase(const fs::path& file, std::string_view schema,
                               std::string_view service) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);

  Connection connection = Connect(file.string(), schema);
  if (connection.outcome == Outcome::Corrupt) {
    connection = ReplaceCorruptFile(std::move(connection), file, schema, service);
  }
  if (connection.outcome != Outcome::Ready) {
    LogStoreError(service, "OPEN", "FILE ", file.string(), ": ", connection.error,
                  ", KEEPING VALUES IN MEMORY ONLY");
    Disconnect(connection);
    connection = Connect(":memory:", schema);
  }
  connection_ = connection.handle;
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close_v2(connection_);
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
  if (connection_ == nullptr) return SqliteStatement(nullptr, "no database connection");
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v3(connection_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result == SQLITE_OK) return SqliteStatement(statement, {});
  return SqliteStatement(nullptr, sqlite3_errmsg(connection_));
}

}  // namespace engine
