#pragma once

#include <filesystem>

namespace korvandel {

// The authored content beside the game's binary: `../share/korvandel` from the binary's folder,
// where an installed game has it (<prefix>/bin and <prefix>/share/korvandel) and where the
// build folder links the source's content. Empty when there is none.
std::filesystem::path ContentBesideGame(const std::filesystem::path& binary);

// The running binary, from the system rather than argv[0], which a caller may set to anything.
std::filesystem::path RunningBinary();

}  // namespace korvandel
