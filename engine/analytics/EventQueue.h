#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

class LogRelay;

struct QueuedEvent {
  std::int64_t id = 0;
  std::string body;  // the event as JSON text
};

// The durable queue of events not yet delivered: one SQLite file in WAL mode, written by the
// game thread and drained by a delivery thread, each through its own connection so a reader
// never holds up an append.
//
// An append is committed before it returns, so an event the game has handed over survives the
// process being killed. The two writers take turns through one mutex instead of SQLite's busy
// handler, whose sleeps would stall the game for a millisecond; checkpoints run only on the
// delivery thread, outside that mutex, so the game thread never waits for a disk flush.
class EventQueue {
 public:
  // `service` names the queue in log lines, e.g. "PRODUCT ANALYTICS".
  EventQueue(const std::filesystem::path& file, std::string_view service, LogRelay& relay);
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Game thread. False when the row could not be written: the first of a run of such failures
  // writes one error line, and the next append that is written says how many were lost.
  bool Append(std::string_view body);
  // Game thread: small named values kept beside the events; empty when absent.
  std::string ReadMeta(std::string_view key);
  void WriteMeta(std::string_view key, std::string_view value);
  // Game thread: adds to the same count as CountRejected events that were never queued because
  // the server would have refused them.
  void CountUnsent(std::size_t events);

  // Delivery thread; failures are posted to the relay.
  std::vector<QueuedEvent> ReadOldest(std::size_t limit);
  // Removes a batch that ReadOldest returned, or a run of its events; false when it could not.
  bool Remove(std::span<const QueuedEvent> batch);
  // Adds to the count, kept in the file, of events that a server refused and that were dropped.
  void CountRejected(std::size_t events);
  // Drops the oldest events beyond `capacity`; returns how many went.
  std::size_t TrimTo(std::size_t capacity);
  // Copies the write-ahead log into the database file when it has grown.
  void CheckpointIfGrown();

  // Any thread.
  std::size_t size() const { return size_.load(); }

  // The count of refused and dropped events kept in a queue file, looked at without opening it
  // for writing; nullopt when the file has none.
  static std::optional<std::int64_t> RejectedIn(const std::filesystem::path& file);

 private:
  void Fail(std::string_view method, const SqliteStatement& statement);
  // Adds `events` to the count through `statement`, one of the two connections' own.
  void AddToRejected(SqliteStatement& statement, std::size_t events);
  // Called with the write mutex held, like every change of size_.
  void Forget(int removedRows);

  std::string service_;
  LogRelay& relay_;
  std::mutex writeMutex_;
  std::atomic<std::size_t> size_{0};
  std::atomic<int> appendsSinceCheckpoint_{0};
  int lostAppends_ = 0;  // the game thread's: appends refused since the last one written

  // The game thread's connection.
  SqliteDatabase appendDatabase_;
  SqliteStatement insert_;
  SqliteStatement addUnsent_;
  // The delivery thread's connection.
  SqliteDatabase drainDatabase_;
  SqliteStatement selectOldest_;
  SqliteStatement deleteRange_;
  SqliteStatement deleteOldest_;
  SqliteStatement checkpoint_;
  SqliteStatement addRejected_;
};

}  // namespace engine
