#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

// A prepared statement, prepared once when its store opens and reused on every call.
// A statement that failed to prepare stays usable: every step fails with the reason.
class SqliteStatement {
 public:
  enum class Step { Row, Done, Failed };
  // How SQLite holds a column's value, which may differ from what the row claims it is.
  enum class Kind { Integer, Real, Text, Blob, Null };

  // Resets the statement and clears its bindings when it goes out of scope, so no read
  // transaction outlives the call that stepped it.
  class Scope {
   public:
    explicit Scope(SqliteStatement& statement) : statement_(statement) {}
    ~Scope() { statement_.Reset(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SqliteStatement& statement_;
  };

  SqliteStatement(sqlite3_stmt* statement, std::string prepareError);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1. A failed bind makes the next step fail rather than run
  // with a NULL in its place.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);
  void Bind(int index, double value);

  Step Next();
  // What came of a statement that changes the file, taken before its scope resets it.
  struct WriteResult {
    bool written = false;
    bool fileRefused = false;  // see FailedToWrite
    std::string failure;
  };
  WriteResult NextWrite();
  // Why the last bind or step failed.
  const std::string& failure() const { return failure_; }
  // The last step failed because the file cannot take the change: it is read-only, its
  // folder or disk is, the disk is full, or the device failed.
  bool FailedToWrite() const;
  // Rows inserted or updated by the last step that finished the statement.
  int Changes() const;

  Kind ColumnKind(int index) const;
  std::int64_t IntColumn(int index) const;
  double RealColumn(int index) const;
  std::string TextColumn(int index) const;

 private:
  void Reset();
  void NoteBindResult(int result);

  sqlite3_stmt* statement_;
  std::string prepareError_;
  std::string failure_;
  int failureCode_ = 0;
};

}  // namespace engine
