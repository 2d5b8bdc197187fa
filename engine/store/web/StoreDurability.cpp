#include "engine/store/StoreDurability.h"

#include <emscripten.h>

namespace engine {

std::string_view StoreJournalMode() {
  return "TRUNCATE";
}

// The page's file system belongs to the main thread; a write made by a delivery thread sends
// it there. Syncs asked for while one runs are folded into one more after it.
void KeepStoreWrites() {
  // Written with `function`: the C preprocessor this passes through splits the arrow of `=>`.
  MAIN_THREAD_ASYNC_EM_ASM({
    var saves = Module.korvandelSaves || (Module.korvandelSaves = {running : false, again : false});
    function sync() {
      saves.running = true;
      saves.again = false;
      FS.syncfs(false, function(error) {
        if (error) err('STORE ERROR -> IndexedDB: ' + error);
        saves.running = false;
        if (saves.again) sync();
      });
    }
    if (saves.running)
      saves.again = true;
    else
      sync();
  });
}

}  // namespace engine
