/*
 * Drives one prepared SQLite statement through binding, stepping, reading columns and resetting,
 * and turns result codes into failure text. A noted failure blocks further steps until Reset,
 * which Scope calls on leaving. Column reads refer to the row the last Next returned, so they must
 * come before another step or the reset.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, std::string prepareError)
    : statement_(statement), prepareError_(std::move(prepareError)) {}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
  NoteBindResult(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8));
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  NoteBindResult(sqlite3_bind_int64(statement_, index, value));
}

void SqliteStatement::Bind(int index, double value) {
  NoteBindResult(sqlite3_bind_double(statement_, index, value));
}

void SqliteStatement::NoteBindResult(int result) {
  if (result != SQLITE_OK && failure_.empty()) failure_ = sqlite3_errstr(result);
}

SqliteStatement::Step SqliteStatement::Next() {
  if (statement_ == nullptr) {
    // Replaces the misuse error that a bind on the null statement noted, so the caller sees why
    // preparing failed.
    failure_ = prepareError_;
    return Step::Failed;
  }
  if (!failure_.empty()) return Step::Failed;
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
      return Step::Row;
    case SQLITE_DONE:
      return Step::Done;
    default:
      // Only a failed step sets the code; after a failed bind or prepare it stays 0, which
      // FailedToWrite does not count as a refusal.
      failureCode_ = sqlite3_extended_errcode(sqlite3_db_handle(statement_));
      failure_ = sqlite3_errmsg(sqlite3_db_handle(statement_));
      return Step::Failed;
  }
}

SqliteStatement::WriteResult SqliteStatement::NextWrite() {
  if (Next() != Step::Failed) return {true, false, {}};
  return {false, FailedToWrite(), failure_};
}

bool SqliteStatement::FailedToWrite() const {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE, 778, gives 10,
  // SQLITE_IOERR.
  switch (failureCode_ & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

SqliteStatement::Kind SqliteStatement::ColumnKind(int index) const {
  switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_INTEGER:
      return Kind::Integer;
    case SQLITE_FLOAT:
      return Kind::Real;
    case SQLITE_TEXT:
      return Kind::Text;
    case SQLITE_BLOB:
      return Kind::Blob;
    default:
      return Kind::Null;
  }
}

int SqliteStatement::Changes() const {
  // SQLite keeps this count per connection, so read it before another statement there changes
  // rows.
  return statement_ == nullptr ? 0 : sqlite3_changes(sqlite3_db_handle(statement_));
}

std::int64_t SqliteStatement::IntColumn(int index) const {
  return sqlite3_column_int64(statement_, index);
}

double SqliteStatement::RealColumn(int index) const {
  return sqlite3_column_double(statement_, index);
}

std::string SqliteStatement::TextColumn(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  // The byte count keeps text with embedded zero bytes whole.
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
}

void SqliteStatement::Reset() {
  if (statement_ != nullptr) {
    sqlite3_reset(statement_);
    // Resetting alone would keep the old bindings for the next run.
    sqlite3_clear_bindings(statement_);
  }
  failure_.clear();
  failureCode_ = 0;
}

}  // namespace engine
