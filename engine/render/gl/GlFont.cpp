#include "engine/render/gl/GlFont.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine::gl {
namespace {

// The codepoints of UTF-8 text; bytes that are no valid sequence stand for themselves.
std::vector<unsigned> Decode(std::string_view text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0xC0 && byte < 0xE0 && i + 1 < text.size()) {
      out.push_back(((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu));
      ++i;
    } else {
      out.push_back(byte);
    }
  }
  return out;
}

}  // namespace

GlFont::~GlFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), 0)) {
    error = "cannot read the font " + file;
    return false;
  }
  std::vector<unsigned char> atlas(kAtlas * kAtlas);
  stbtt_pack_context pack;
  stbtt_PackBegin(&pack, atlas.data(), kAtlas, kAtlas, 0, 2, nullptr);
  stbtt_PackSetOversampling(&pack, 1, 1);
  stbtt_PackFontRange(&pack, ttf.data(), 0, kBakeSize, kFirst, kCount, glyphs_.data());
  stbtt_PackEnd(&pack);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  ascent_ = static_cast<float>(ascent) * scale;
  lineHeight_ = static_cast<float>(ascent - descent) * scale;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

float GlFont::Advance(unsigned codepoint) const {
  if (codepoint < kFirst || codepoint >= kFirst + kCount) codepoint = '?';
  return glyphs_[codepoint - kFirst].xadvance;
}

std::vector<std::vector<unsigned>> GlFont::Lines(std::string_view text, float scale,
                                                 float width) const {
  std::vector<std::vector<unsigned>> lines(1);
  float lineWidth = 0.0f;
  std::vector<unsigned> word;
  float wordWidth = 0.0f;
  auto placeWord = [&] {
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
  for (unsigned c : Decode(text)) {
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
  placeWord();
  return lines;
}

void GlFont::Draw(GlQuadBatch& batch, std::string_view text, float pixelSize, const Vector2& min,
                  const Vector2& max, TextPlacement placement, const Color& color) const {
  if (!texture_ || text.empty() || pixelSize <= 0.0f) return;
  const float scale = pixelSize / kBakeSize;
  const float width = max.x - min.x;
  const auto lines = Lines(text, scale, width);
  const float lineHeight = lineHeight_ * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // The top of the first line, in screen pixels (y up).
  const float top = max.y - (max.y - min.y - blockHeight) * (1.0f - placement.vertical);
  const float inverseAtlas = 1.0f / static_cast<float>(kAtlas);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    float lineWidth = 0.0f;
    for (unsigned c : lines[row]) lineWidth += Advance(c) * scale;
    float x = min.x + (width - lineWidth) * placement.horizontal;
    const float baseline = top - static_cast<float>(row) * lineHeight - ascent_ * scale;
    for (unsigned c : lines[row]) {
      if (c < kFirst || c >= kFirst + kCount) c = '?';
      const stbtt_packedchar& g = glyphs_[c - kFirst];
      // The atlas's glyph offsets are y-down from the baseline.
      const float x0 = x + g.xoff * scale, x1 = x + g.xoff2 * scale;
      const float y0 = baseline - g.yoff2 * scale, y1 = baseline - g.yoff * scale;
      const float u0 = g.x0 * inverseAtlas, u1 = g.x1 * inverseAtlas;
      const float v0 = g.y1 * inverseAtlas, v1 = g.y0 * inverseAtlas;
      if (x1 > x0) {
        const std::array<Vector2, 4> uvs{{{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}}};
        batch.Add({{{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}}}, color, QuadMode::Glyph,
                  texture_, &uvs);
      }
      x += g.xadvance * scale;
    }
  }
}

}  // namespace engine::gl
