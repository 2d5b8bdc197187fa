#include "engine/analytics/HttpDate.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A year past any calendar worth reading is held here, which is still far past any wait.
constexpr std::int64_t kFarYear = 1000000;

}  // namespace

// The words of the date in any order, as the three forms HTTP knows put them: a month's
// name, the day, the year and hh:mm:ss; weekday and zone names are read past (the zone is GMT).
std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  // Header values end at a NUL, as they do for a C library.
  text = text.substr(0, text.find('\0'));
  int month = -1, day = -1, hour = 0, minute = 0, second = 0;
  std::int64_t year = -1;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (isLetter(text[at])) {
      std::size_t end = at;
      while (end < text.size() && isLetter(text[end])) ++end;
      const std::string word = Lower(text.substr(at, end - at));
      for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (word.size() >= 3 && word.compare(0, 3, kMonths[m]) == 0) month = static_cast<int>(m);
      at = end;
    } else if (isDigit(text[at])) {
      std::size_t end = at;
      std::int64_t number = 0;
      while (end < text.size() && isDigit(text[end])) {
        number = std::min<std::int64_t>(number * 10 + (text[end] - '0'), kFarYear);
        ++end;
      }
      if (end < text.size() && text[end] == ':') {
        int parts[3] = {static_cast<int>(number), 0, 0};
        for (int part = 1; part < 3 && end < text.size() && text[end] == ':'; ++part) {
          int value = 0;
          ++end;
          while (end < text.size() && isDigit(text[end])) value = value * 10 + (text[end++] - '0');
          parts[part] = value;
        }
        hour = parts[0];
        minute = parts[1];
        second = parts[2];
      } else if (day < 0 && end - at <= 2 && number >= 1 && number <= 31) {
        day = static_cast<int>(number);
      } else if (year < 0) {
        year = end - at <= 2 ? number + (number >= 70 ? 1900 : 2000) : number;
      }
      at = end;
    } else {
      ++at;
    }
  }
  if (month < 0 || day < 0 || year < 0 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  return DaysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace engine
