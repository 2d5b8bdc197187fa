#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The largest side of a sprite picture: what every GL and GLES 3 device can hold in a texture.
inline constexpr int kMaxSpriteSide = 4096;

// A sprite's picture as the renderer uploads it: RGBA, 8 bits a channel, the bottom row first.
struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

// The picture of the bytes of a PNG file. None, with the reason in `problem`, for bytes that
// are no PNG that can be decoded, or a picture of more than kMaxSpriteSide pixels on a side
// (its header is read before anything is decoded, so a damaged size costs nothing).
std::optional<SpriteImage> DecodeSpriteImage(std::string_view png, std::string& problem);
// The same for a file; a missing file has the reason "no file".
std::optional<SpriteImage> ReadSpriteImage(const std::filesystem::path& file, std::string& problem);

}  // namespace engine
