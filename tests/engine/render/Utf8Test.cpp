/*
 * Feeds byte strings to DecodeUtf8 and compares the whole sequence of code points it returns, for
 * well-formed and for broken text. Each row of the table at the end runs as a test of its own, so
 * a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

struct Decoding {
  const char* what;
  std::string bytes;
  std::vector<char32_t> codepoints;
};

// GoogleTest finds this through the namespace of Decoding, so it has to stay beside the type; a
// failure then shows the label.
void PrintTo(const Decoding& decoding, std::ostream* out) {
  *out << decoding.what;
}

class Utf8Test : public ::testing::TestWithParam<Decoding> {};

TEST_P(Utf8Test, DecodesWhatItCanAndReplacesEachBrokenPiece) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().codepoints);
}

// E2 82 is a valid beginning, so it is replaced once, while in E0 80 AF the 80 may not follow E0
// and each byte is replaced alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Test,
    ::testing::Values(
        Decoding{"plain ASCII", "PLAY", {'P', 'L', 'A', 'Y'}},
        Decoding{"two bytes", "\xC3\xA9\xC3\xBF", {0xE9, 0xFF}},
        Decoding{"three bytes", "\xE2\x82\xAC\xE4\xB8\xAD", {0x20AC, 0x4E2D}},
        Decoding{"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        Decoding{"the highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        Decoding{"a stray continuation byte", "a\x80z", {'a', R, 'z'}},
        Decoding{"bytes that start nothing", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        Decoding{"an overlong two-byte form", "\xC0\xAF", {R, R}},
        Decoding{"an overlong three-byte form", "\xE0\x80\xAF", {R, R, R}},
        Decoding{"a surrogate", "\xED\xA0\x80", {R, R, R}},
        Decoding{"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        // A sequence cut short is one replacement, and what interrupted it is read again.
        Decoding{"cut short by a letter",
                 "\xE2\x82"
                 "A",
                 {R, 'A'}},
        Decoding{"cut short by a new sequence", "\xF0\x9F\xC3\xA9", {R, 0xE9}},
        Decoding{"cut short by the end", "ok\xF0\x9F\x98", {'o', 'k', R}},
        Decoding{"nothing", "", {}}));

}  // namespace
}  // namespace engine
