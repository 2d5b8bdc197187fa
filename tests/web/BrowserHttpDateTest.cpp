// The browser build's own HTTP date reader (engine/analytics/web/HttpDate.cpp), built natively
// here with the Retry-After reading on top of it, and held against libcurl's, which reads dates
// on the desktop. In the browser time_t is 32 bits: dates past 2038 must still come out right.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <string>

#include "engine/analytics/HttpDate.h"
#include "engine/analytics/RetryAfter.h"

namespace engine {
namespace {

// The three forms HTTP knows: RFC 1123, RFC 850 (two-digit years) and C's asctime.
std::string Written(std::int64_t seconds, int form) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  static constexpr const char* kForms[] = {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT",
                                           "%a %b %e %H:%M:%S %Y"};
  char text[64];
  std::strftime(text, sizeof text, kForms[form], &parts);
  return text;
}

TEST(BrowserHttpDateTest, ReadsEveryFormAsLibcurlDoesFrom1970ToTheYear9999) {
  std::mt19937_64 bits(1123u);
  constexpr std::int64_t kLastOf9999 = 253402300799;
  constexpr std::int64_t kFirstOf1971 = 31536000;
  constexpr std::int64_t kFirstOf2070 = 3155760000;
  for (int draw = 0; draw < 3000; ++draw) {
    const int form = draw % 3;
    // The two-digit years of RFC 850 stand for 1971 to 2069 alike; '70 is 1970 in the browser
    // (a year 50 years ahead is one in the past, as HTTP says) and 2070 to libcurl.
    const std::int64_t first = form == 1 ? kFirstOf1971 : 0;
    const std::int64_t last = form == 1 ? kFirstOf2070 - 1 : kLastOf9999;
    const auto seconds =
        first + static_cast<std::int64_t>(bits() % static_cast<std::uint64_t>(last - first + 1));
    const std::string text = Written(seconds, form);
    EXPECT_EQ(ParseHttpDate(text), seconds) << text;
    EXPECT_EQ(curl_getdate(text.c_str(), nullptr), seconds) << "libcurl, " << text;
  }
}

TEST(BrowserHttpDateTest, TextThatIsNoDateIsNone) {
  for (const char* text : {"", "soon", "12:00:00", "Oct 2015", "21 2015 07:28:00 GMT",
                           "Wed, 21 Oct 2015 25:00:00 GMT", "Wed, 21 Oct 2015 07:61:00 GMT"}) {
    EXPECT_EQ(ParseHttpDate(text), std::nullopt) << text;
  }
}

TEST(BrowserHttpDateTest, RetryAfterWaitsFromNowPast2038) {
  constexpr std::chrono::milliseconds kYear = std::chrono::hours(365 * 24);
  const struct {
    std::int64_t now;
    std::string value;
    std::optional<std::chrono::milliseconds> wait;
  } cases[] = {
      {1445412470, "Wed, 21 Oct 2015 07:28:00 GMT", std::chrono::seconds(10)},
      {1445412470, "Wednesday, 21-Oct-15 07:27:00 GMT", std::chrono::seconds(0)},
      {1445412470, "Wed Oct 21 07:29:50 2015", std::chrono::seconds(120)},
      {1445412470, "30", std::chrono::seconds(30)},
      // 2^31 seconds since 1970 is 03:14:08 on 19 January 2038; a 32-bit time_t wraps there.
      {2147483640, "Tue, 19 Jan 2038 03:14:18 GMT", std::chrono::seconds(18)},
      {2147483700, "Tue, 19 Jan 2038 03:16:00 GMT", std::chrono::seconds(60)},
      {4102444800, "Fri, 01 Jan 2100 00:00:05 GMT", std::chrono::seconds(5)},
      {1766445000, "Fri, 31 Dec 9999 23:59:59 GMT", kYear},
      {1766445000, "Wed, 21 Oct 1844674407 07:28:00 GMT", kYear},
      {1766445000, "Thu, 01 Jan 1970 00:00:00 GMT", std::chrono::seconds(0)},
      {1766445000, "not a date", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRetryAfter(c.value, c.now), c.wait) << c.value;
}

}  // namespace
}  // namespace engine
