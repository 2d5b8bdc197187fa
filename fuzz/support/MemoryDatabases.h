#pragma once

namespace fuzz {

// Makes every SQLite database the process opens by its path live in SQLite's memory image
// (the memdb VFS) instead of the file: when no connection holds the database, opening it copies
// the file's bytes in, and what is written stays in memory until the last connection closes. The
// stores still look at their folder and move a damaged file aside on disk, and an opening after
// that finds what the disk holds then, as a store would; only the reads and writes of SQLite
// itself no longer touch the disk.
//
// A write-ahead log is a file SQLite's memory image cannot have: a database marked as using
// one is read as a rollback database (it has no log beside it here anyway).
void KeepDatabasesInMemory();

}  // namespace fuzz
