/*
 * Bakes glyphs into one atlas texture and lays labels out as quads over it. Load prepares the font
 * and packs Latin-1 and the replacement character; Draw wraps the text, places the lines and adds
 * a quad for each visible glyph. Both measuring and drawing go through Glyph, which bakes a
 * character on first use. Metrics are held at the bake size and scaled to the label's size, so one
 * atlas serves labels of different sizes.
 */
#include "engine/render/gl/GlFont.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine::gl {
namespace {

constexpr char32_t kFirstLatin = 0x20;
constexpr int kLatinCount = 0x100 - 0x20;  // up to U+00FF

std::string CodepointName(char32_t codepoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
  return name;
}

}  // namespace

GlFont::~GlFont() {
  // The packer owns memory only once PackBegin has run, which packing_ records.
  if (packing_) stbtt_PackEnd(&pack_);
  state_.DeleteTexture(texture_);
}

bool GlFont::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // stb_truetype keeps a pointer into these bytes instead of a copy, so ttf_ must stay unchanged
  // while the font is in use.
  ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (ttf_.empty() || !stbtt_InitFont(&info_, ttf_.data(), 0)) {
    error = "cannot read the font " + file;
    return false;
  }
  name_ = std::filesystem::path(file).filename().string();
  atlas_.assign(kAtlas * kAtlas, 0);
  // The packer writes straight into atlas_, which must therefore not be resized. The 2 pixels of
  // padding keep linear filtering from picking up a neighbouring glyph.
  stbtt_PackBegin(&pack_, atlas_.data(), kAtlas, kAtlas, 0, 2, nullptr);
  stbtt_PackSetOversampling(&pack_, 1, 1);
  packing_ = true;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info_, kBakeSize);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent) * scale;

  texture_ = state_.NewTexture();
  state_.BindTexture(0, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A font without U+FFFD keeps '?', which the Latin range covers.
  if (stbtt_FindGlyphIndex(&info_, kReplacementCharacter) != 0)
    replacement_ = kReplacementCharacter;
  if (!Bake(kFirstLatin, kLatinCount) || !Bake(replacement_, 1)) {
    error = "the font " + file + " does not fit its atlas";
    return false;
  }
  return true;
}

// Packs count characters from first, records their metrics and uploads the atlas; false when they
// do not fit.
bool GlFont::Bake(char32_t first, int count) {
  std::vector<stbtt_packedchar> baked(count);
  if (!stbtt_PackFontRange(&pack_, ttf_.data(), 0, kBakeSize, static_cast<int>(first), count,
                           baked.data()))
    return false;
  for (int i = 0; i < count; ++i) glyphs_[first + i] = baked[i];
  // The whole atlas again: it is one texture of a megabyte, and this happens a handful of times
  // a run, at load and when a label first shows a character from outside Latin-1.
  state_.BindTexture(0, texture_);
  // Rows are bytes without padding; 4 is GL's default and goes back for other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return true;
}

// The reference stays valid while later characters are baked, since an unordered_map does not move
// its elements when it grows.
const stbtt_packedchar& GlFont::Glyph(char32_t codepoint) {
  if (codepoint == '\t') codepoint = ' ';
  if (const auto found = glyphs_.find(codepoint); found != glyphs_.end()) return found->second;
  const bool drawable = codepoint >= kFirstLatin && stbtt_FindGlyphIndex(&info_, codepoint) != 0;
  if (drawable && Bake(codepoint, 1)) return glyphs_.at(codepoint);
  // insert reports true only the first time, which limits the warning to one for each character.
  if (reported_.insert(codepoint).second)
    Log::Warning("TEXT -> " + name_ + (drawable ? " has no room left for " : " has no glyph for ") +
                 CodepointName(codepoint) + "; it is drawn as " + CodepointName(replacement_));
  return glyphs_.at(replacement_);
}

// Wraps greedily. A word carries its trailing space, and that space counts in its width: in a
// width of 100, a 50 after a 60 starts a new line.
std::vector<std::vector<char32_t>> GlFont::Lines(std::string_view text, float scale, float width) {
  std::vector<std::vector<char32_t>> lines(1);
  float lineWidth = 0.0f;
  std::vector<char32_t> word;
  float wordWidth = 0.0f;
  auto placeWord = [&] {
    // A word wider than the rectangle is placed whole on an empty line and sticks out; words are
    // not split.
    if (!lines.back().empty() && lineWidth + wordWidth > width) {
      while (!lines.back().empty() && lines.back().back() == ' ') lines.back().pop_back();
      lines.emplace_back();
      lineWidth = 0.0f;
    }
    lines.back().insert(lines.back().end(), word.begin(), word.end());
    lineWidth += wordWidth;
    word.clear();
    wordWidth = 0.0f;
  };
  for (char32_t c : DecodeUtf8(text)) {
    if (c == '\n') {
      placeWord();
      lines.emplace_back();
      lineWidth = 0.0f;
      continue;
    }
    word.push_back(c);
    wordWidth += Advance(c) * scale;
    if (c == ' ') placeWord();
  }
  // The last word has no space or line break after it to place it.
  placeWord();
  return lines;
}

void GlFont::Draw(GlQuadBatch& batch, const TextRun& run) {
  if (!texture_ || run.text.empty() || run.pixelSize <= 0.0f) return;
  const Vector2& min = run.min;
  const Vector2& max = run.max;
  const float scale = run.pixelSize / kBakeSize;
  const float width = max.x - min.x;
  // Lines asks for the advance of each character it returns, so missing glyphs are baked before
  // the first quad is added.
  const auto lines = Lines(run.text, scale, width);
  const float lineHeight = lineHeight_ * scale;
  // Example: two lines of 32 in a rectangle 100 high leave 36 free; a vertical placement of 0.5
  // puts the top 18 below max.y, 1 puts it at max.y.
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The top of the first line, in screen pixels (y up).
  const float top = max.y - (max.y - min.y - blockHeight) * (1.0f - run.placement.vertical);
  const float inverseAtlas = 1.0f / static_cast<float>(kAtlas);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    float lineWidth = 0.0f;
    for (char32_t c : lines[row]) lineWidth += Advance(c) * scale;
    // Placement 0 starts the line at the left edge, 0.5 centres it and 1 ends it at the right
    // edge.
    float x = min.x + (width - lineWidth) * run.placement.horizontal;
    const float baseline = top - static_cast<float>(row) * lineHeight - ascent_ * scale;
    for (char32_t c : lines[row]) {
      const stbtt_packedchar& g = Glyph(c);
      // The atlas's glyph offsets are y-down from the baseline.
      const float x0 = x + g.xoff * scale, x1 = x + g.xoff2 * scale;
      const float y0 = baseline - g.yoff2 * scale, y1 = baseline - g.yoff * scale;
      const float u0 = g.x0 * inverseAtlas, u1 = g.x1 * inverseAtlas;
      // v is swapped because atlas rows run downwards: the quad's lower edge takes the glyph's
      // larger y.
      const float v0 = g.y1 * inverseAtlas, v1 = g.y0 * inverseAtlas;
      // Blank glyphs such as the space have no area and only move x on.
      if (x1 > x0) {
        const std::array<Vector2, 4> uvs{{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}}};
        batch.Add({{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}}, run.color,
                  QuadMode::Glyph, texture_, &uvs);
      }
      x += g.xadvance * scale;
    }
  }
}

}  // namespace engine::gl
