#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/SpriteImage.h"

namespace engine {
namespace {

std::string BigEndian32(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The start of a PNG file whose header gives the picture's size; nothing follows it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + "IHDR" + BigEndian32(width) +
         BigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5) + BigEndian32(0);
}

std::string Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(KORVANDEL_TEST_DATA_DIR) / "fuzz" / name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BadPicture {
  const char* name;
  std::string bytes;
  std::string problem;
};

// A size is taken from the header, and every chunk is found inside the file, before anything is
// decoded, so a damaged number costs nothing; and only PNG is decoded, whatever else the
// decoder could read.
TEST(SpriteImageTest, RefusesPicturesTooLargeOrNotPng) {
  const std::vector<BadPicture> pictures = {
      {"HugeSides", PngHeader(8192, 8192),
       "a picture of 8192 by 8192 pixels, more than 4096 on a side"},
      {"OneSideTooLong", PngHeader(4097, 1),
       "a picture of 4097 by 1 pixels, more than 4096 on a side"},
      {"Bitmap", std::string("BM") + std::string(60, '\0'), "not a PNG file"},
      {"Empty", "", "not a PNG file"},
      // Found by scripts/fuzz (sprite): stb_image grew its buffer to 2 GB for the second data
      // chunk's length before it found no bytes to read.
      {"DataChunkLongerThanTheFile", Fixture("sprite-data-chunk-claims-1-gb.png"),
       "a chunk longer than the file (IDAT says 1347179589 bytes, 228 follow)"},
  };
  for (const BadPicture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    std::string problem;
    EXPECT_FALSE(DecodeSpriteImage(picture.bytes, problem));
    EXPECT_EQ(problem, picture.problem);
  }
}

TEST(SpriteImageTest, EverySpriteOfTheGameDecodesWhole) {
  int sprites = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVANDEL_CONTENT_DIR "/ui")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++sprites;
    std::string problem;
    const auto image = ReadSpriteImage(entry.path(), problem);
    ASSERT_TRUE(image) << problem;
    EXPECT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height * 4);
  }
  EXPECT_GE(sprites, 5);
  std::string problem;
  EXPECT_FALSE(ReadSpriteImage(KORVANDEL_CONTENT_DIR "/ui/none.png", problem));
  EXPECT_EQ(problem, "no file");
}

}  // namespace
}  // namespace engine
