/*
 * Boils a content folder, or the state of the running game, down to 16 hex digits by feeding bytes
 * one after another into a running 64-bit hash. Both functions depend on the order of what they
 * feed: files are sorted first, while objects go in the order the world lists them, followed by
 * the saved state as JSON text.
 */
#include "app/Digest.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/SavedState.h"
#include "engine/core/BitCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace korvandel {
namespace {

// FNV-1a, 64 bits: a fingerprint, not a protection.
class Fingerprint {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ull;
    }
  }
  void Add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) Add(std::string_view(reinterpret_cast<const char*>(&value) + i, 1));
  }
  std::string Hex() const {
    char text[17];
    // Padded with zeros to 16 digits, so the text keeps one width; the array's 17th character
    // holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ContentDigest(const std::filesystem::path& contentDir) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no specified order, so without the sort the same folder could give
  // different digests.
  std::sort(files.begin(), files.end());
  Fingerprint fingerprint;
  for (const std::filesystem::path& file : files) {
    fingerprint.Add(file.lexically_relative(contentDir).generic_string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size goes in ahead of the bytes, so where one file ends and the next path begins counts
    // too.
    fingerprint.Add(static_cast<std::uint64_t>(bytes.size()));
    fingerprint.Add(bytes);
  }
  return fingerprint.Hex();
}

std::string SimulationDigest(const std::filesystem::path& dataDir) {
  Fingerprint fingerprint;
  const std::vector<engine::GameObject*> objects = engine::Engine::Current().world().LiveObjects();
  fingerprint.Add(static_cast<std::uint64_t>(objects.size()));
  for (const engine::GameObject* object : objects) {
    fingerprint.Add(object->name());
    fingerprint.Add(static_cast<std::uint64_t>(object->activeSelf()));
    // The float's bits are hashed, not rounded text, so even 0.0 and -0.0 differ.
    const engine::Vector3 position = object->transform().position();
    for (int axis = 0; axis < 3; ++axis)
      fingerprint.Add(static_cast<std::uint64_t>(engine::BitCast<std::uint32_t>(position[axis])));
  }
  fingerprint.Add(SavedStateJson(dataDir).dump());
  return fingerprint.Hex();
}

}  // namespace korvandel
