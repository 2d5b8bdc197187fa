#include "fuzz/support/MemoryDatabases.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {
namespace {

sqlite3_vfs memoryFiles;
sqlite3_vfs* memdb = nullptr;
sqlite3_vfs* disk = nullptr;

// Header bytes 18 and 19: the versions needed to write and to read; 2 means a write-ahead log.
void WithoutLog(std::string& bytes) {
  for (std::size_t at : {18, 19})
    if (bytes.size() > at && bytes[at] == 2) bytes[at] = 1;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  const int result = memdb->xOpen(vfs, name, file, flags, outFlags);
  if (result != SQLITE_OK || name == nullptr || (flags & SQLITE_OPEN_MAIN_DB) == 0) return result;
  sqlite3_int64 size = 0;
  file->pMethods->xFileSize(file, &size);
  // Another connection has it open: it is the database as that one left it.
  if (size != 0) return result;
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  WithoutLog(bytes);
  if (!bytes.empty() &&
      file->pMethods->xWrite(file, bytes.data(), static_cast<int>(bytes.size()), 0) != SQLITE_OK)
    std::abort();
  return result;
}

// The memory image deletes nothing; files SQLite keeps beside a database are on disk.
int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
  return disk->xDelete(disk, name, syncDirectory);
}

// SQLite's own heap, from the C library's allocator beneath the sanitizer's. SQLite is not
// instrumented, so the sanitizer could not check what it does with its memory anyway, and its
// allocations (a page cache for every connection) were most of a run's time. What the game's
// code allocates is still checked, and memory passed between the two is caught at the free.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

// Each block keeps its size in the 8 bytes before it: the sanitizer answers for the sizes of
// its own blocks only.
constexpr std::size_t kHeader = 8;

void* Sized(void* block, int bytes) {
  if (block == nullptr) return nullptr;
  *static_cast<std::int64_t*>(block) = bytes;
  return static_cast<char*>(block) + kHeader;
}
void* Block(void* memory) {
  return static_cast<char*>(memory) - kHeader;
}
void* Allocate(int bytes) {
  return Sized(__libc_malloc(static_cast<std::size_t>(bytes) + kHeader), bytes);
}
void Free(void* memory) {
  if (memory != nullptr) __libc_free(Block(memory));
}
void* Reallocate(void* memory, int bytes) {
  return Sized(__libc_realloc(Block(memory), static_cast<std::size_t>(bytes) + kHeader), bytes);
}
int SizeOf(void* memory) {
  return static_cast<int>(*static_cast<std::int64_t*>(Block(memory)));
}
int Roundup(int bytes) {
  return (bytes + 7) & ~7;
}
int Init(void*) {
  return SQLITE_OK;
}
void Shutdown(void*) {}

}  // namespace

void KeepDatabasesInMemory() {
  static const bool registered = [] {
    static const sqlite3_mem_methods heap = {Allocate, Free, Reallocate, SizeOf,
                                             Roundup,  Init, Shutdown,   nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &heap) != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
      std::abort();
    disk = sqlite3_vfs_find(nullptr);
    memdb = sqlite3_vfs_find("memdb");
    if (disk == nullptr || memdb == nullptr) std::abort();
    memoryFiles = *memdb;
    memoryFiles.zName = "fuzz-memory-files";
    memoryFiles.xOpen = Open;
    memoryFiles.xDelete = Delete;
    return sqlite3_vfs_register(&memoryFiles, /*makeDflt=*/1) == SQLITE_OK;
  }();
  if (!registered) std::abort();
}

}  // namespace fuzz
