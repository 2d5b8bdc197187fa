#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

// Appends every row as its cells joined by '|', rows ended by ';'.
int CollectRows(void* target, int columns, char** values, char** /*names*/) {
  auto& rows = *static_cast<std::string*>(target);
  for (int i = 0; i < columns; ++i) {
    if (i > 0) rows += '|';
    rows += values[i] == nullptr ? "NULL" : values[i];
  }
  rows += ';';
  return SQLITE_OK;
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

std::string Columns(sqlite3* handle, const std::string& table) {
  std::string columns;
  sqlite3_exec(handle, ("PRAGMA table_info(\"" + table + "\")").c_str(), CollectRows, &columns,
               nullptr);
  return columns;
}

// Names the first table of `schema` that the file holds with other columns (a column missing,
// added, renamed or of another type); empty when each one is either absent or as the schema
// makes it. The schema is built in a scratch database to have something to compare with.
std::string ShapeProblem(sqlite3* handle, std::string_view schema) {
  sqlite3* model = nullptr;
  sqlite3_open(":memory:", &model);
  std::string ignored;
  Execute(model, std::string(schema), ignored);
  std::string tables;
  sqlite3_exec(model, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
               CollectRows, &tables, nullptr);
  std::string problem;
  for (std::size_t start = 0, end; (end = tables.find(';', start)) != std::string::npos;
       start = end + 1) {
    const std::string table = tables.substr(start, end - start);
    const std::string found = Columns(handle, table);
    if (!found.empty() && found != Columns(model, table)) {
      problem = "THE TABLE " + table + " HAS OTHER COLUMNS";
      break;
    }
  }
  sqlite3_close(model);
  return problem;
}

// The full check, not quick_check: that one does not compare an index with its table, and a
// damaged key index fails every later read and write of the keys behind it.
Connection Check(Connection connection) {
  std::string verdict;
  const int result = Execute(connection.handle, "PRAGMA integrity_check", verdict);
  if (result != SQLITE_OK) return Fail(std::move(connection), result);
  if (verdict != "ok") {
    connection.outcome = Outcome::Corrupt;
    connection.error = verdict;
    return connection;
  }
  connection.outcome = Outcome::Ready;
  return connection;
}

// Byte 18 of a database file's header is the file-format version needed to write it: 1 or 2.
// SQLite reads a file with a later one but refuses every write to it, and a copy in memory keeps
// the header and refuses them too, so the store could never save again.
bool NeedsALaterWriter(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  char header[19] = {};
  if (!file.read(header, sizeof header)) return false;
  return std::string_view(header, 16) == std::string_view("SQLite format 3", 16) &&
         static_cast<unsigned char>(header[18]) > 2;
}

// The checks run before anything writes, so a damaged file is moved aside exactly as it was
// found.
Connection Connect(const std::string& name, std::string_view schema) {
  Connection connection;
  const int result = sqlite3_open_v2(name.c_str(), &connection.handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (result != SQLITE_OK) return Fail(std::move(connection), result);
  // SQLite quietly opens a file it may not write for reading only; the store needs to know now.
  if (sqlite3_db_readonly(connection.handle, "main") == 1) {
    connection.error = sqlite3_errstr(SQLITE_READONLY);
    return connection;
  }

  connection = Check(std::move(connection));
  if (connection.outcome != Outcome::Ready) return connection;
  if (std::string problem = ShapeProblem(connection.handle, schema); !problem.empty()) {
    connection.outcome = Outcome::Corrupt;
    connection.error = std::move(problem);
    return connection;
  }
  if (NeedsALaterWriter(name)) {
    connection.outcome = Outcome::Corrupt;
    connection.error = "ITS FORMAT NEEDS A LATER SQLITE TO WRITE IT";
    return connection;
  }
  // synchronous first: a new file's switch to the write-ahead log is a write of its own, and
  // under the default setting it costs one more sync to disk.
  for (const std::string& step :
       {std::string("PRAGMA synchronous=NORMAL"),
        "PRAGMA journal_mode=" + std::string(StoreJournalMode()), std::string(schema)}) {
    std::string ignored;
    const int stepResult = Execute(connection.handle, step, ignored);
    if (stepResult != SQLITE_OK) return Fail(std::move(connection), stepResult);
  }
  return connection;
}

std::string FileUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

void Disconnect(Connection& connection) {
  if (connection.handle == nullptr) return;
  // A damaged file keeps its write-ahead log as it was instead of having it merged in.
  sqlite3_db_config(connection.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(connection.handle);
  connection.handle = nullptr;
}

Connection OpenForReading(const std::string& name, int extraFlags) {
  Connection connection;
  const int result =
      sqlite3_open_v2(name.c_str(), &connection.handle, SQLITE_OPEN_READONLY | extraFlags, nullptr);
  if (result != SQLITE_OK) return Fail(std::move(connection), result);
  return Check(std::move(connection));
}

// Never writes. A WAL file in a folder where its shared-memory index cannot be made is read as
// it stands: nobody can be writing it there either.
Connection ConnectForReading(const fs::path& file) {
  Connection connection = OpenForReading(file.string(), 0);
  if (connection.outcome != Outcome::Failed) return connection;
  Disconnect(connection);
  Connection immutable = OpenForReading(FileUri(file) + "?immutable=1", SQLITE_OPEN_URI);
  if (immutable.outcome == Outcome::Ready) return immutable;
  Disconnect(immutable);
  return connection;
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

// A store file is a regular file or not there yet. Anything else in its place (a pipe, a device,
// a folder) is never opened: opening a pipe to read waits for a writer that never comes.
// Returns why the file cannot be a store, empty when it can.
std::string NotAStoreFile(const fs::path& file) {
  for (std::string_view suffix :
       {std::string_view(), kCompanionSuffixes[0], kCompanionSuffixes[1]}) {
    const fs::path path = WithSuffix(file, suffix);
    const std::string name = suffix.empty() ? std::string("IT") : path.string();
    std::error_code error;
    const fs::file_type type = fs::status(path, error).type();
    if (error && type != fs::file_type::not_found)
      return "CANNOT LOOK AT " + path.string() + " (" + error.message() + ")";
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
      return name + " IS NOT A REGULAR FILE";
  }
  return {};
}

// One name per memory database in the process, so a second connection can find it.
std::string NewMemoryName() {
  static std::atomic<int> count{0};
  return "file:store-memory-" + std::to_string(++count) + "?mode=memory&cache=shared";
}

}  // namespace

bool StoreFileMayExist(const fs::path& file) {
  std::error_code error;
  return fs::exists(file, error) || error;
}

SqliteDatabase::SqliteDatabase(const fs::path& file, std::string_view schema,
                               std::string_view service, Access access)
    : file_(file), schema_(schema), service_(service) {
  Open(access);
}

SqliteDatabase::SqliteDatabase(const SqliteDatabase& sibling, std::string_view schema)
    : file_(sibling.file_), schema_(schema), service_(sibling.service_) {
  if (!sibling.inMemory()) {
    Open(Access::ReadWrite);
    return;
  }
  memoryName_ = sibling.memoryName_;
  if (sqlite3_open_v2(memoryName_.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI,
                      nullptr) == SQLITE_OK) {
    std::string ignored;
    Execute(connection_, "PRAGMA read_uncommitted=1", ignored);
  }
}

void SqliteDatabase::Open(Access access) {
  const fs::path& file = file_;
  const std::string_view schema = schema_;
  const std::string_view service = service_;
  if (const std::string problem = NotAStoreFile(file); !problem.empty()) {
    LogStoreError(
        service, "OPEN", "FILE ", file.string(), ": ", problem,
        access == Access::ReadOnly ? ", READ AS EMPTY" : ", KEEPING VALUES IN MEMORY ONLY");
    UseMemory(nullptr);
    return;
  }
  if (access == Access::ReadOnly) {
    Connection reader = ConnectForReading(file);
    if (reader.outcome == Outcome::Ready) {
      connection_ = reader.handle;
      return;
    }
    LogStoreError(service, "OPEN", "FILE ", file.string(), ": ", reader.error, ", READ AS EMPTY");
    Disconnect(reader);
    UseMemory(nullptr);
    return;
  }

  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  Connection connection = Connect(file.string(), schema);
  if (connection.outcome == Outcome::Corrupt) {
    connection = ReplaceCorruptFile(std::move(connection), file, schema, service);
  }
  if (connection.outcome == Outcome::Ready) {
    connection_ = connection.handle;
    return;
  }
  Disconnect(connection);
  Connection reader;
  if (IsTaken(file)) reader = ConnectForReading(file);
  if (reader.outcome == Outcome::Ready) {
    LogStoreError(service, "OPEN", "FILE ", file.string(), " CANNOT BE WRITTEN (", connection.error,
                  "), KEEPING THIS RUN'S VALUES IN MEMORY");
  } else {
    LogStoreError(service, "OPEN", "FILE ", file.string(), ": ", connection.error,
                  ", KEEPING VALUES IN MEMORY ONLY");
  }
  // Only a file that reads is copied: a damaged one copied in would break the memory copy too.
  UseMemory(reader.outcome == Outcome::Ready ? reader.handle : nullptr);
  Disconnect(reader);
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

bool SqliteDatabase::MovedToMemoryAfter(std::string_view method,
                                        const SqliteStatement::WriteResult& result) {
  return result.fileRefused && !inMemory() && MoveToMemory(method, result.failure);
}

bool SqliteDatabase::MoveToMemory(std::string_view method, std::string_view reason) {
  LogStoreError(service_, method, "FILE ", file_.string(), " CANNOT BE WRITTEN (", reason,
                "), KEEPING THIS RUN'S VALUES IN MEMORY");
  sqlite3* file = connection_;
  connection_ = nullptr;
  UseMemory(file);
  // Closes once the statements still prepared on it are gone.
  sqlite3_close_v2(file);
  return connection_ != nullptr;
}

void SqliteDatabase::UseMemory(sqlite3* source) {
  memoryName_ = NewMemoryName();
  sqlite3* memory = nullptr;
  if (sqlite3_open_v2(memoryName_.c_str(), &memory,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(memory);
    return;
  }
  if (source != nullptr) {
    if (sqlite3_backup* copy = sqlite3_backup_init(memory, "main", source, "main")) {
      sqlite3_backup_step(copy, -1);
      sqlite3_backup_finish(copy);
    }
  }
  std::string ignored;
  // Two connections of one memory database share its tables; without this a read on one
  // would lock out a write on the other.
  Execute(memory, "PRAGMA read_uncommitted=1", ignored);
  Execute(memory, schema_, ignored);
  connection_ = memory;
}

}  // namespace engine
