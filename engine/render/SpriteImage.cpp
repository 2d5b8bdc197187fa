#include "engine/render/SpriteImage.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// A side of 4096 pixels takes 64 MB as RGBA; a PNG that compresses that far is no sprite.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// Rows as GL counts them, from the bottom.
void FlipRows(SpriteImage& image) {
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.pixels.begin() + top * row, image.pixels.begin() + (top + 1) * row,
                     image.pixels.begin() + bottom * row);
}

std::uint32_t BigEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

// stb_image grows its buffer by the length a data chunk's header gives before it reads the
// chunk, so every chunk up to the end mark must lie inside the bytes really there. Empty when
// they do.
std::string ChunkProblem(std::string_view png) {
  for (std::size_t at = kPngSignature.size(); at + 8 <= png.size();) {
    const std::uint32_t length = BigEndian32(png.substr(at, 4));
    const std::string_view type = png.substr(at + 4, 4);
    // The data, then a checksum of 4 bytes.
    const std::size_t afterType = png.size() - at - 8;
    const std::size_t room = afterType >= 4 ? afterType - 4 : 0;
    if (afterType < 4 || length > room)
      return "a chunk longer than the file (" + std::string(type) + " says " +
             std::to_string(length) + " bytes, " + std::to_string(room) + " follow)";
    if (type == "IEND") break;
    at += 12 + static_cast<std::size_t>(length);
  }
  return {};
}

std::string FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr && *reason != '\0' ? reason : "a PNG that can be decoded";
}

}  // namespace

std::optional<SpriteImage> DecodeSpriteImage(std::string_view png, std::string& problem) {
  // stb_image reads a dozen formats; a sprite is a PNG, and the other decoders stay unused.
  if (!png.starts_with(kPngSignature) || png.size() > kMaxFileBytes) {
    problem = "not a PNG file";
    return std::nullopt;
  }
  if (std::string chunks = ChunkProblem(png); !chunks.empty()) {
    problem = std::move(chunks);
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const stbi_uc*>(png.data());
  const int length = static_cast<int>(png.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) {
    problem = FailureReason();
    return std::nullopt;
  }
  if (width < 1 || height < 1 || width > kMaxSpriteSide || height > kMaxSpriteSide) {
    problem = "a picture of " + std::to_string(width) + " by " + std::to_string(height) +
              " pixels, more than " + std::to_string(kMaxSpriteSide) + " on a side";
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
  if (!pixels) {
    problem = FailureReason();
    return std::nullopt;
  }
  SpriteImage image{width, height, {}};
  image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  FlipRows(image);
  return image;
}

std::optional<SpriteImage> ReadSpriteImage(const std::filesystem::path& file,
                                           std::string& problem) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(file, failure)) {
    problem = "no file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, failure);
  if (failure || size > kMaxFileBytes) {
    problem = "not a PNG file";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return DecodeSpriteImage(bytes, problem);
}

}  // namespace engine
