#pragma once

#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

namespace engine {

// The running engine's stores, opened on first use in its data directory.
SaveStore& CurrentSaveStore();
PreferenceStore& CurrentPreferenceStore();

// File names inside the data directory.
inline constexpr const char* kSaveStoreFile = "saves.db";
inline constexpr const char* kPreferenceStoreFile = "preferences.db";

}  // namespace engine
