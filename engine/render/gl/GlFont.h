#pragma once

#include <epoxy/gl.h>

#include <stb_truetype.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/gl/GlQuadBatch.h"

namespace engine::gl {

// How a label's lines sit in its rectangle: 0, 0.5 or 1 of the free room left of and below
// the text.
struct TextPlacement {
  float horizontal = 0.0f;  // 0 left, 0.5 centre, 1 right
  float vertical = 1.0f;    // 0 bottom, 0.5 middle, 1 top
};

// DejaVu Sans Bold baked once into a glyph atlas (Latin-1), and labels laid out with it: words
// wrap at the rectangle's width, explicit line breaks are kept, and each line is placed by
// the label's alignment.
class GlFont {
 public:
  GlFont() = default;
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  // False with the reason when the font file cannot be read.
  bool Load(const std::string& file, std::string& error);
  // Adds the glyph quads of `text` at `pixelSize` inside the screen rectangle from `min` to
  // `max` (pixels, lower-left origin).
  void Draw(GlQuadBatch& batch, std::string_view text, float pixelSize, const Vector2& min,
            const Vector2& max, TextPlacement placement, const Color& color) const;

 private:
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;  // up to U+00FF
  static constexpr float kBakeSize = 64.0f;
  static constexpr int kAtlas = 1024;

  float Advance(unsigned codepoint) const;
  std::vector<std::vector<unsigned>> Lines(std::string_view text, float scale, float width) const;

  GLuint texture_ = 0;
  std::array<stbtt_packedchar, kCount> glyphs_{};
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
};

}  // namespace engine::gl
