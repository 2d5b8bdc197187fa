#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreDurability.h"

struct sqlite3;

namespace engine {

// One SQLite connection on one store file, in WAL mode with synchronous=NORMAL: every statement
// is committed when it finishes and survives the game being killed right after.
//
// The game must always start, so opening never fails. A file that is not a readable database,
// or whose tables have another shape than the store's, is moved aside (kept, never deleted) and
// replaced by an empty store. A file that can be read but not written (read-only, in a read-only
// folder, on a full disk) is copied into memory, and the store goes on there for this run; if
// no file can be used at all, the store starts empty in memory. Each event is one error line.
// Whether a store file may be there to read: true also when its folder cannot be looked into,
// so that opening it makes the store say what is wrong in its own line instead of the file
// passing for absent.
bool StoreFileMayExist(const std::filesystem::path& file);

class SqliteDatabase {
 public:
  // What a connection may do to its file.
  enum class Access {
    ReadWrite,
    // Looks only: no table is created, a damaged file stays where it is, and a file that
    // cannot be written is still read.
    ReadOnly,
  };

  // `schema` creates the store's tables if they are missing; `service` names the store in log
  // lines, e.g. "SAVE STORE".
  SqliteDatabase(const std::filesystem::path& file, std::string_view schema,
                 std::string_view service, Access access = Access::ReadWrite);
  // A second connection on the database that `sibling` ended up on, the memory one included,
  // so two threads can each have their own.
  SqliteDatabase(const SqliteDatabase& sibling, std::string_view schema);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  SqliteStatement Prepare(std::string_view sql);

  // Runs `write`. When the file refuses it (read-only, full disk), copies what the file holds
  // into memory, says so in one line, has `prepare` make the store's statements again there
  // and runs `write` once more; later writes go to memory without a word. Returns why the last
  // run failed, empty when it wrote.
  template <typename WriteRun, typename Prepare>
  std::string Write(std::string_view method, const WriteRun& write, const Prepare& prepare) {
    SqliteStatement::WriteResult result = write();
    if (!result.written && MovedToMemoryAfter(method, result)) {
      prepare();
      result = write();
    }
    if (!result.written) return std::move(result.failure);
    KeepStoreWrites();
    return {};
  }
  bool inMemory() const { return !memoryName_.empty(); }

 private:
  void Open(Access access);
  // True when `result` is a refusal by the file and the store now goes on in memory.
  bool MovedToMemoryAfter(std::string_view method, const SqliteStatement::WriteResult& result);
  bool MoveToMemory(std::string_view method, std::string_view reason);
  // Goes on in a fresh memory database holding a copy of what `source` holds, if any.
  void UseMemory(sqlite3* source);

  std::filesystem::path file_;
  std::string schema_;
  std::string service_;
  // The shared-cache name of the memory database, empty while the file is used.
  std::string memoryName_;
  sqlite3* connection_ = nullptr;
};

}  // namespace engine
