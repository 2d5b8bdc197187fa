#pragma once

#include <stb_truetype.h>

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// A TrueType font baked into a glyph atlas, and labels laid out with it: words wrap at the
// rectangle's width, explicit line breaks are kept, and each line is placed by the label's
// alignment. Latin-1 is baked at load; any other character the font has joins the atlas the
// first time a label shows it. A character the font lacks (or that no longer fits the atlas)
// is drawn as U+FFFD, so a missing glyph shows instead of vanishing, and is reported once.
class GlFont {
 public:
  explicit GlFont(GlState& state) : state_(state) {}
  ~GlFont();
  GlFont(const GlFont&) = delete;
  GlFont& operator=(const GlFont&) = delete;

  // False with the reason when the font file cannot be read.
  bool Load(const std::string& file, std::string& error);
  // Adds the glyph quads of the run's text (UTF-8) at its size inside its rectangle.
  void Draw(GlQuadBatch& batch, const TextRun& run);

 private:
  static constexpr float kBakeSize = 64.0f;
  static constexpr int kAtlas = 1024;

  // The baked glyph of `codepoint`, baking it first when the font has it.
  const stbtt_packedchar& Glyph(char32_t codepoint);
  bool Bake(char32_t first, int count);
  float Advance(char32_t codepoint) { return Glyph(codepoint).xadvance; }
  std::vector<std::vector<char32_t>> Lines(std::string_view text, float scale, float width);

  GlState& state_;
  std::string name_;  // the file's name, for the log
  std::vector<unsigned char> ttf_;
  stbtt_fontinfo info_{};
  stbtt_pack_context pack_{};
  bool packing_ = false;
  std::vector<unsigned char> atlas_;
  GLuint texture_ = 0;
  std::unordered_map<char32_t, stbtt_packedchar> glyphs_;
  char32_t replacement_ = '?';
  std::set<char32_t> reported_;  // characters drawn as the replacement, said once each
  float ascent_ = 0.0f;
  float lineHeight_ = 0.0f;
};

}  // namespace engine::gl
