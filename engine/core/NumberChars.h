#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// The floating-point half through the C library, for standard libraries without it (the
// browser's libc++ has from_chars and to_chars only for integers): the same results, the
// shortest text that reads back as the same value. Built everywhere, so the desktop's tests
// hold it against the standard library's own.

// The C library's reader for the type itself (strtof, strtod), so the text is rounded once:
// through a wider type first, a text halfway between two values could round twice.
template <typename Number>
Number CLibraryRead(const char* text, char** end) {
  if constexpr (sizeof(Number) == sizeof(float))
    return std::strtof(text, end);
  else if constexpr (sizeof(Number) == sizeof(double))
    return std::strtod(text, end);
  else
    return std::strtold(text, end);
}

template <typename Number>
requires std::is_floating_point_v<Number> std::from_chars_result CLibraryFromChars(
    const char* first, const char* last, Number& value) {
  // from_chars takes no sign but '-' and no leading space, and reads "0x1p3" as the 0 before x.
  const bool plain =
      first != last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9') ||
                        *first == 'i' || *first == 'I' || *first == 'n' || *first == 'N');
  if (!plain) return {first, std::errc::invalid_argument};
  const char* digits = *first == '-' ? first + 1 : first;
  const bool hex = last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const std::string text(first, hex ? digits + 1 : last);
  char* end = nullptr;
  errno = 0;
  const Number read = CLibraryRead<Number>(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  // The C library says ERANGE for subnormal results too, which from_chars reads.
  if (errno == ERANGE && (std::isinf(read) || read == 0))
    return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

template <typename Number>
requires std::is_floating_point_v<Number> std::to_chars_result CLibraryToChars(char* first,
                                                                               char* last,
                                                                               Number value) {
  constexpr int kMostDigits = std::numeric_limits<Number>::max_digits10;
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (!std::isfinite(value) || CLibraryRead<Number>(text, nullptr) == value) break;
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  std::copy(text, text + length, first);
  return {first + length, std::errc()};
}

// std::from_chars and std::to_chars for every number type the game reads and writes.
template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<Number>)
    return CLibraryFromChars(first, last, value);
  else
#endif
    return std::from_chars(first, last, value);
}

template <typename Number>
std::to_chars_result ToChars(char* first, char* last, Number value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<Number>)
    return CLibraryToChars(first, last, value);
  else
#endif
    return std::to_chars(first, last, value);
}

}  // namespace engine
