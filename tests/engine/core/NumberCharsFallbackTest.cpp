// The C library's stand-ins for floating-point from_chars and to_chars, which the browser build
// uses (its libc++ has neither), held here against libstdc++'s own.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/NumberChars.h"

namespace engine {
namespace {

// The digits that carry the value: no sign, point, exponent, or leading and trailing zeros.
std::string SignificantDigits(std::string_view text) {
  // Drops the exponent: "1.2345679e+08" leaves "1.2345679". Without one, the search gives npos and
  // substr keeps the whole text.
  text = text.substr(0, text.find_first_of("eE"));
  std::string digits;
  for (const char c : text)
    if (c >= '0' && c <= '9') digits += c;
  const std::size_t first = digits.find_first_not_of('0');
  // Zero has no other digit to start from, so it counts as the single digit 0.
  if (first == std::string::npos) return "0";
  // "0.0001" has collected 00001, where first and last nonzero digit are both at index 4, which
  // leaves "1", the same as from "1e-04".
  return digits.substr(first, digits.find_last_not_of('0') - first + 1);
}

// The unsigned integer as wide as Number, since bit_cast demands equal sizes.
template <typename Number>
using BitsOf = std::conditional_t<sizeof(Number) == 4, std::uint32_t, std::uint64_t>;

// Gives chosen values and the limits of the type first, then random ones up to 20000 in all. The
// seed is fixed, so each run tests the same values.
template <typename Number>
std::vector<Number> Values() {
  using Limits = std::numeric_limits<Number>;
  std::vector<Number> values;
  for (const double value : {0.0, -0.0, 1.0, -1.0, 0.1, 1e-4, 1e23, 123456789.0, 1.0 / 3.0})
    values.push_back(static_cast<Number>(value));
  values.insert(values.end(), {Limits::max(), Limits::lowest(), Limits::min(), Limits::denorm_min(),
                               Limits::epsilon()});
  // Bit patterns drawn over the whole range, subnormals included.
  std::mt19937_64 bits(754u);
  while (values.size() < 20000) {
    const Number value = std::bit_cast<Number>(static_cast<BitsOf<Number>>(bits()));
    // Infinities and NaNs have no digits to compare; they are skipped and the loop draws on until
    // the count is full.
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

template <typename Number>
void ExpectTheSameAsTheStandardLibrary() {
  for (const Number value : Values<Number>()) {
    char ours[64], theirs[64];
    const auto written = CLibraryToChars(ours, ours + sizeof ours, value);
    // Stops at the first failure, because the text below is cut at written.ptr, which marks its
    // end only after a successful write.
    ASSERT_EQ(written.ec, std::errc()) << value;
    const std::string text(ours, written.ptr);
    const auto standard = std::to_chars(theirs, theirs + sizeof theirs, value);
    // Trailing digits of a whole number count too: 123456792 has nine significant digits where
    // 1.2345679e+08 has eight. That is why the check asks for no more digits, not for equally
    // many.
    const std::string shortest(theirs, standard.ptr);
    // No more digits than the standard library's shortest text; the style may differ (1e-04 or
    // 0.0001, 1.2345679e+08 or 123456792).
    EXPECT_LE(SignificantDigits(text).size(), SignificantDigits(shortest).size())
        << text << " " << shortest;
    Number back = 0, standardBack = 0;
    const auto read = CLibraryFromChars(text.data(), text.data() + text.size(), back);
    // The standard reader gets our text as well, which shows that the text itself is right and not
    // merely that our writer and reader agree with each other.
    const auto standardRead = std::from_chars(text.data(), text.data() + text.size(), standardBack);
    ASSERT_EQ(read.ec, std::errc()) << text;
    EXPECT_EQ(read.ptr, standardRead.ptr) << text;
    // Compares bits, because 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<BitsOf<Number>>(back), std::bit_cast<BitsOf<Number>>(value))
        << text << " reads back as " << back;
    EXPECT_EQ(back, standardBack) << text;
  }
}

TEST(NumberCharsFallbackTest, FloatsWriteAsShortAsTheStandardLibraryAndReadBackExactly) {
  ExpectTheSameAsTheStandardLibrary<float>();
}

TEST(NumberCharsFallbackTest, DoublesWriteAsShortAsTheStandardLibraryAndReadBackExactly) {
  ExpectTheSameAsTheStandardLibrary<double>();
}

TEST(NumberCharsFallbackTest, ReadsWhatFromCharsReadsAndRefusesWhatItRefuses) {
  // The float limits decide several rows: 1e-45 rounds to the smallest subnormal, about 1.4e-45,
  // and is read, while 1e-50 would round to zero and is out of range, though its five characters
  // are still consumed.
  const struct {
    std::string text;
    std::errc error;
    // How far the returned pointer has moved: "1.5abc" ends after 3 characters, and "0x1p3" after
    // its 0, since the default format takes no hexadecimal prefix.
    std::size_t used;
  } cases[] = {
      {"1.5", std::errc(), 3},
      {"-0.25", std::errc(), 5},
      {"1.5abc", std::errc(), 3},
      {"1e5", std::errc(), 3},
      {".5", std::errc(), 2},
      {"inf", std::errc(), 3},
      {"-infinity", std::errc(), 9},
      {"nan", std::errc(), 3},
      {"+1", std::errc::invalid_argument, 0},
      {" 1", std::errc::invalid_argument, 0},
      {"0x1p3", std::errc(), 1},
      {"-0x1p3", std::errc(), 2},
      {"1e-50", std::errc::result_out_of_range, 5},
      {"1e-45", std::errc(), 5},
      {"", std::errc::invalid_argument, 0},
      {"abc", std::errc::invalid_argument, 0},
      {"-", std::errc::invalid_argument, 0},
      {"1e39", std::errc::result_out_of_range, 4},
      {"-1e39", std::errc::result_out_of_range, 5},
      // Just below halfway from the largest float to the next power of two, and just above.
      {"3.40282356e38", std::errc(), 13},
      {"3.40282357e38", std::errc::result_out_of_range, 13},
  };
  for (const auto& c : cases) {
    // Both start from a value no row spells, so a reader that reports success without storing
    // anything differs from the other.
    float ours = 7.0f, theirs = 7.0f;
    const char* first = c.text.data();
    const auto read = CLibraryFromChars(first, first + c.text.size(), ours);
    const auto standard = std::from_chars(first, first + c.text.size(), theirs);
    EXPECT_EQ(read.ec, c.error) << c.text;
    // Holds the table itself against the library, so an expectation that from_chars does not share
    // fails too.
    EXPECT_EQ(standard.ec, c.error) << "libstdc++, " << c.text;
    if (c.error != std::errc::invalid_argument) {
      EXPECT_EQ(read.ptr - first, static_cast<std::ptrdiff_t>(c.used)) << c.text;
    }
    // NaN is unequal even to itself, so that row is checked by status and length alone.
    if (c.error == std::errc() && !std::isnan(ours)) {
      EXPECT_EQ(ours, theirs) << c.text;
    }
  }
}

TEST(NumberCharsFallbackTest, ATooShortBufferIsRefused) {
  char text[4];
  // Seven significant digits cannot fit into four characters, while 0.5 needs just three.
  EXPECT_EQ(CLibraryToChars(text, text + sizeof text, 0.1234567f).ec, std::errc::value_too_large);
  EXPECT_EQ(CLibraryToChars(text, text + sizeof text, 0.5f).ec, std::errc());
}

}  // namespace
}  // namespace engine
