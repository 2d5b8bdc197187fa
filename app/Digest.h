#pragma once

#include <filesystem>
#include <string>

namespace korvandel {

// A fingerprint of every file of the content folder (paths and bytes), so a recording knows
// the content it was made with.
std::string ContentDigest(const std::filesystem::path& contentDir);

// A fingerprint of the running game: every live object's name, activity and exact world
// position, how many there are, and the saved state of `dataDir`. Two runs that played the same
// way print the same one.
std::string SimulationDigest(const std::filesystem::path& dataDir);

}  // namespace korvandel
