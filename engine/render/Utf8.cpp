/*
 * Decodes UTF-8 in one pass that cannot fail: the lead byte gives the length and the range of the
 * second byte, and a sequence that breaks off becomes one replacement character.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {

struct Lead {
  int length = 0;  // 0: no sequence starts with this byte
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
};

// The second byte's range rules out overlong forms, surrogates and values beyond U+10FFFF.
Lead LeadOf(unsigned char byte) {
  // 0xC0 and 0xC1 could only start overlong forms, so they fall through to length 0.
  if (byte >= 0xC2 && byte <= 0xDF) return {2};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    const Lead lead = LeadOf(byte);
    if (lead.length == 0) {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: for E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t codepoint = byte & (0x7Fu >> lead.length);
    int taken = 1;
    for (; taken < lead.length && i + taken < text.size(); ++taken) {
      const auto next = static_cast<unsigned char>(text[i + taken]);
      const unsigned char min = taken == 1 ? lead.secondMin : 0x80;
      const unsigned char max = taken == 1 ? lead.secondMax : 0xBF;
      if (next < min || next > max) break;
      codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    out.push_back(taken == lead.length ? codepoint : kReplacementCharacter);
    // The byte that broke a sequence is not counted in taken, so it is read again as a lead: E2 82
    // 41 gives U+FFFD, then 'A'.
    i += taken;
  }
  return out;
}

}  // namespace engine
