#pragma once

#include <string_view>

namespace engine {

// SQLite's journal for the store files on this platform: write-ahead on the desktop; in the
// browser, where the files live in memory and go to IndexedDB as whole files, a rollback
// journal that leaves nothing beside the database once a write is done.
std::string_view StoreJournalMode();

// Called after every write a store acknowledges: in the browser it sends the files to
// IndexedDB, so a tab closed a moment later loses nothing the game was told was saved. On the
// desktop the write is already on disk.
void KeepStoreWrites();

}  // namespace engine
