// A sprite picture, decoded as the renderer decodes content/ui/*.png before it uploads it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/SpriteImage.h"
#include "fuzz/support/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string problem;
  const auto image = engine::DecodeSpriteImage(fuzz::Bytes(data, size), problem);
  if (!image) {
    // Refusing the bytes is a normal result, but only with a reason in `problem`.
    if (problem.empty()) std::abort();
    return 0;
  }
  // The sides are checked before the product, so it is taken over positive numbers, and the cast
  // makes it size_t arithmetic. At four bytes a pixel, a 2 by 3 picture must hold exactly 24.
  if (image->width < 1 || image->height < 1 || image->width > engine::kMaxSpriteSide ||
      image->height > engine::kMaxSpriteSide ||
      image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4) {
    std::fprintf(stderr, "a picture of %d by %d in %zu bytes\n", image->width, image->height,
                 image->pixels.size());
    // Aborting makes libFuzzer report the input as a crash.
    std::abort();
  }
  return 0;
}
