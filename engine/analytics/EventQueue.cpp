/*
 * Stores events as rows of a SQLite file until they are delivered, refused or trimmed. One
 * connection appends and handles the meta table, the other reads, deletes and checkpoints for the
 * delivery thread. Row changes from both sides hold writeMutex_, which also keeps size_ in step
 * with the table. A batch goes out through ReadOldest and leaves the file only when Remove is
 * called with it, so events not yet removed are there again on the next run.
 */
#include "engine/analytics/EventQueue.h"

#include "engine/analytics/LogRelay.h"
#include "engine/store/StoreLog.h"

namespace engine {
namespace {

// An insert that names no id gets the largest one plus one, so ordering by id is ordering by age.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, body TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
// Checkpoints are the delivery thread's job: an automatic one would run inside whichever
// commit crossed the threshold, possibly the game thread's append.
constexpr std::string_view kNoAutomaticCheckpoint = "PRAGMA wal_autocheckpoint=0";
// A safety net only: the write mutex already keeps the two connections from colliding.
constexpr std::string_view kBusyTimeout = "PRAGMA busy_timeout=250";
constexpr int kAppendsPerCheckpoint = 256;
constexpr std::string_view kRejectedKey = "rejected_events";
constexpr std::string_view kSelectMeta = "SELECT value FROM meta WHERE key = ?1";
// The value column is text, so the sum is cast both ways: a stored "5" and a new 2 give "7". The
// first count inserts the row, and doing it all in one statement leaves no gap between reading and
// writing.
constexpr std::string_view kAddToRejected =
    "INSERT INTO meta(key, value) VALUES(?1, CAST(?2 AS TEXT)) "
    "ON CONFLICT(key) DO UPDATE SET value = CAST(CAST(value AS INTEGER) + ?2 AS TEXT)";

// Both settings belong to a connection and not to the file, so each connection needs its own call.
void Configure(SqliteDatabase& database) {
  for (std::string_view pragma : {kNoAutomaticCheckpoint, kBusyTimeout}) {
    SqliteStatement statement = database.Prepare(pragma);
    const SqliteStatement::Scope scope(statement);
    statement.Next();
  }
}

std::size_t CountRows(SqliteDatabase& database) {
  SqliteStatement count = database.Prepare("SELECT count(*) FROM events");
  const SqliteStatement::Scope scope(count);
  return count.Next() == SqliteStatement::Step::Row ? static_cast<std::size_t>(count.IntColumn(0))
                                                    : 0;
}

std::string QueueName(std::string_view service) {
  return std::string(service) + " QUEUE";
}

}  // namespace

// Members are built in the order the class declares them, so there each connection must come
// before its statements, and appendDatabase_ before drainDatabase_, which is made from it.
EventQueue::EventQueue(const std::filesystem::path& file, std::string_view service, LogRelay& relay)
    : service_(QueueName(service)),
      relay_(relay),
      appendDatabase_(file, kSchema, service_),
      insert_(appendDatabase_.Prepare("INSERT INTO events(body) VALUES(?1)")),
      addUnsent_(appendDatabase_.Prepare(kAddToRejected)),
      drainDatabase_(appendDatabase_, kSchema),
      selectOldest_(drainDatabase_.Prepare("SELECT id, body FROM events ORDER BY id LIMIT ?1")),
      deleteRange_(drainDatabase_.Prepare("DELETE FROM events WHERE id BETWEEN ?1 AND ?2")),
      deleteOldest_(drainDatabase_.Prepare(
          "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?1)")),
      checkpoint_(drainDatabase_.Prepare("PRAGMA wal_checkpoint(PASSIVE)")),
      addRejected_(drainDatabase_.Prepare(kAddToRejected)) {
  Configure(appendDatabase_);
  Configure(drainDatabase_);
  // The rows are counted once; afterwards appends and deletions adjust size_, so checking the
  // capacity needs no query.
  size_ = CountRows(drainDatabase_);
}

bool EventQueue::Append(std::string_view body) {
  {
    const std::lock_guard lock(writeMutex_);
    const SqliteStatement::Scope scope(insert_);
    insert_.Bind(1, body);
    if (insert_.Next() == SqliteStatement::Step::Failed) {
      // A full disk refuses every event after the first: one line says it for all of them.
      if (lostAppends_++ == 0)
        LogStoreError(service_, "APPEND", insert_.failure(),
                      "; the events are lost until it can be written again");
      return false;
    }
    // Raised under the same lock as the insert, because Forget reads and writes size_ in separate
    // steps and could otherwise lose this event.
    ++size_;
  }
  ++appendsSinceCheckpoint_;
  // The first success after a run of failures reports how many were lost. Resetting the count lets
  // the next run of failures log its first error again.
  if (lostAppends_ > 0) {
    Log::Info(service_ + " -> its file takes events again; " + std::to_string(lostAppends_) +
              " were lost");
    lostAppends_ = 0;
  }
  return true;
}

// A key that was never written and a failed read both give an empty string; only the failure
// leaves a line in the log.
std::string EventQueue::ReadMeta(std::string_view key) {
  SqliteStatement select = appendDatabase_.Prepare(kSelectMeta);
  const SqliteStatement::Scope scope(select);
  select.Bind(1, key);
  switch (select.Next()) {
    case SqliteStatement::Step::Row:
      return select.TextColumn(0);
    case SqliteStatement::Step::Done:
      break;
    case SqliteStatement::Step::Failed:
      LogStoreError(service_, "READ", select.failure());
      break;
  }
  return {};
}

// Replaces the value of an existing key. A failure is logged but not returned, so the caller
// cannot tell that the old value still stands.
void EventQueue::WriteMeta(std::string_view key, std::string_view value) {
  const std::lock_guard lock(writeMutex_);
  SqliteStatement upsert = appendDatabase_.Prepare(
      "INSERT INTO meta(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  const SqliteStatement::Scope scope(upsert);
  upsert.Bind(1, key);
  upsert.Bind(2, value);
  if (upsert.Next() == SqliteStatement::Step::Failed)
    LogStoreError(service_, "WRITE", upsert.failure());
}

std::vector<QueuedEvent> EventQueue::ReadOldest(std::size_t limit) {
  std::vector<QueuedEvent> batch;
  const SqliteStatement::Scope scope(selectOldest_);
  selectOldest_.Bind(1, static_cast<std::int64_t>(limit));
  SqliteStatement::Step step;
  while ((step = selectOldest_.Next()) == SqliteStatement::Step::Row)
    batch.push_back({selectOldest_.IntColumn(0), selectOldest_.TextColumn(1)});
  // Rows read before a failure are thrown away, so a caller gets a complete batch or an empty one.
  if (step == SqliteStatement::Step::Failed) {
    Fail("READ", selectOldest_);
    batch.clear();
  }
  return batch;
}

// `batch` must be an unbroken run of the oldest rows in ascending order, as ReadOldest returns it:
// for ids 7, 8 and 9 the delete covers 7 to 9, both ends included. On false the rows are still in
// the file.
bool EventQueue::Remove(std::span<const QueuedEvent> batch) {
  if (batch.empty()) return true;
  // Ids only grow and the batch was the oldest rows, so its id range holds nothing else.
  const std::lock_guard lock(writeMutex_);
  const SqliteStatement::Scope scope(deleteRange_);
  deleteRange_.Bind(1, batch.front().id);
  deleteRange_.Bind(2, batch.back().id);
  if (deleteRange_.Next() == SqliteStatement::Step::Failed) {
    Fail("REMOVE", deleteRange_);
    return false;
  }
  // Uses the number of rows really deleted and not the batch's size, so rows that were already
  // gone are not subtracted twice.
  Forget(deleteRange_.Changes());
  return true;
}

void EventQueue::CountRejected(std::size_t events) {
  AddToRejected(addRejected_, events);
}

void EventQueue::CountUnsent(std::size_t events) {
  AddToRejected(addUnsent_, events);
}

// Each caller passes the statement prepared on its own connection; both add to the same meta row,
// and the lock makes them take turns.
void EventQueue::AddToRejected(SqliteStatement& statement, std::size_t events) {
  const std::lock_guard lock(writeMutex_);
  const SqliteStatement::Scope scope(statement);
  statement.Bind(1, kRejectedKey);
  statement.Bind(2, static_cast<std::int64_t>(events));
  if (statement.Next() == SqliteStatement::Step::Failed) Fail("COUNT", statement);
}

// Reads the count without building a queue. No file, no such row and a failed read all give
// nullopt, which keeps "nothing recorded" apart from a stored number.
std::optional<std::int64_t> EventQueue::RejectedIn(const std::filesystem::path& file) {
  if (!StoreFileMayExist(file)) return std::nullopt;
  SqliteDatabase database(file, kSchema, QueueName("ANALYTICS"), SqliteDatabase::Access::ReadOnly);
  SqliteStatement select = database.Prepare(kSelectMeta);
  const SqliteStatement::Scope scope(select);
  select.Bind(1, kRejectedKey);
  if (select.Next() != SqliteStatement::Step::Row) return std::nullopt;
  return select.IntColumn(0);
}

std::size_t EventQueue::TrimTo(std::size_t capacity) {
  // This early return spares the lock on the usual path and keeps the subtraction below from
  // wrapping around.
  if (size_.load() <= capacity) return 0;
  const std::lock_guard lock(writeMutex_);
  const SqliteStatement::Scope scope(deleteOldest_);
  // size_ is read again under the lock, so events appended since the check count too: 10003 events
  // with a capacity of 10000 delete the oldest 3.
  deleteOldest_.Bind(1, static_cast<std::int64_t>(size_.load() - capacity));
  if (deleteOldest_.Next() == SqliteStatement::Step::Failed) {
    Fail("TRIM", deleteOldest_);
    return 0;
  }
  const int removed = deleteOldest_.Changes();
  Forget(removed);
  return static_cast<std::size_t>(removed);
}

void EventQueue::CheckpointIfGrown() {
  if (appendsSinceCheckpoint_.load() < kAppendsPerCheckpoint) return;
  // Reset before the checkpoint runs, so appends that arrive meanwhile count towards the next one.
  // A failed checkpoint is therefore tried again only after another kAppendsPerCheckpoint appends.
  appendsSinceCheckpoint_ = 0;
  const SqliteStatement::Scope scope(checkpoint_);
  if (checkpoint_.Next() == SqliteStatement::Step::Failed) Fail("CHECKPOINT", checkpoint_);
}

// The caller must hold writeMutex_, since the load and the store are separate steps. Stopping at 0
// keeps the unsigned size from wrapping to a huge value.
void EventQueue::Forget(int removedRows) {
  const auto removed = static_cast<std::size_t>(removedRows);
  size_ = size_.load() > removed ? size_.load() - removed : 0;
}

// Goes through the relay, whereas Append and the meta methods write their errors to the log
// directly.
void EventQueue::Fail(std::string_view method, const SqliteStatement& statement) {
  relay_.Post(LogLevel::Error,
              service_ + " " + std::string(method) + " ERROR -> " + statement.failure());
}

}  // namespace engine
