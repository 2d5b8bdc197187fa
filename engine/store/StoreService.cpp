/*
 * Gives the rest of the engine its save and preference stores. One engine service owns both; the
 * free functions look it up on the current engine, and each store is built from the data directory
 * on its first request and then reused.
 */
#include "engine/store/StoreService.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"

namespace engine {
namespace {

class Stores final : public EngineService {
 public:
  SaveStore& save() {
    // Built here, not in a constructor, so an engine that never asks for saves never constructs
    // this store.
    if (!save_)
      save_ = std::make_unique<SaveStore>(Engine::Current().config().dataDir / kSaveStoreFile);
    return *save_;
  }
  PreferenceStore& preferences() {
    if (!preferences_)
      preferences_ = std::make_unique<PreferenceStore>(Engine::Current().config().dataDir /
                                                       kPreferenceStoreFile);
    return *preferences_;
  }

 private:
  std::unique_ptr<SaveStore> save_;
  std::unique_ptr<PreferenceStore> preferences_;
};

}  // namespace

SaveStore& CurrentSaveStore() {
  return Engine::Current().Service<Stores>().save();
}

PreferenceStore& CurrentPreferenceStore() {
  return Engine::Current().Service<Stores>().preferences();
}

}  // namespace engine
