#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a label's text says, as Unicode code points. Sequences of one to four bytes decode as
// UTF-8 has them; anything else (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a value beyond U+10FFFF) becomes one U+FFFD for each of its longest
// broken pieces, as the Unicode standard recommends, and decoding goes on after it.
std::vector<char32_t> DecodeUtf8(std::string_view text);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace engine
