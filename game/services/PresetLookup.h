#pragma once

#include <string>
#include <vector>

namespace game {

// The first preset, in list order, whose key contains `key` (case-sensitive), or null. Game
// code asks with short keys, so a preset may carry a longer, more descriptive one.
template <typename Preset>
const Preset* FirstPresetContaining(const std::vector<Preset>& presets, const std::string& key) {
  for (const Preset& preset : presets) {
    if (preset.key.find(key) != std::string::npos) return &preset;
  }
  return nullptr;
}

}  // namespace game
