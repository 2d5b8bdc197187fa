/*
 * Desktop answers: a write-ahead journal, and nothing to do after a write.
 */
#include "engine/store/StoreDurability.h"

namespace engine {

std::string_view StoreJournalMode() {
  return "WAL";
}

void KeepStoreWrites() {}

}  // namespace engine
