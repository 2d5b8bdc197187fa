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

// std::from_chars and std::to_chars for every number type the game reads and writes. The
// browser's libc++ has them only for integers; there the floating-point ones go through the C
// library, with the same results: the shortest text that reads back as the same value.
template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars takes no sign but '-', no leading space and no hexadecimal prefix.
    const bool plain =
        first != last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9') ||
                          *first == 'i' || *first == 'I' || *first == 'n' || *first == 'N');
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool hex =
        last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!plain || hex) return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const long double read = std::strtold(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE || std::fabs(read) > std::numeric_limits<Number>::max())
      return {stop, std::errc::result_out_of_range};
    value = static_cast<Number>(read);
    return {stop, std::errc()};
  } else
#endif
    return std::from_chars(first, last, value);
}

template <typename Number>
std::to_chars_result ToChars(char* first, char* last, Number value) {
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<Number>) {
    constexpr int kMostDigits = std::numeric_limits<Number>::max_digits10;
    char text[64];
    int length = 0;
    for (int digits = 1; digits <= kMostDigits; ++digits) {
      length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
      if (!std::isfinite(value) || static_cast<Number>(std::strtold(text, nullptr)) == value) break;
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::copy(text, text + length, first);
    return {first + length, std::errc()};
  } else
#endif
    return std::to_chars(first, last, value);
}

}  // namespace engine
