/*
 * Checks, by running the game binary, the pending reminders that runs of the game leave in a data
 * directory. Short headless runs fill a temporary directory, then a separate process started with
 * --notifications prints the list, which is split into lines and matched field by field. The
 * listed fire times are compared with clock readings taken before and after the runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;
using std::chrono::system_clock;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The instant a local ISO-8601 time with its UTC offset names ("2026-03-02T13:00:05+01:00").
system_clock::time_point Instant(const std::string& iso) {
  std::tm fields{};
  char sign = '+';
  int offsetHours = 0;
  int offsetMinutes = 0;
  std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d%c%d:%d", &fields.tm_year, &fields.tm_mon,
              &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &sign, &offsetHours,
              &offsetMinutes);
  // std::tm counts years from 1900 and months from 0, so 2026-03 becomes 126 and 2.
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  const std::chrono::seconds offset((offsetHours * 60 + offsetMinutes) * 60);
  // timegm reads the fields as UTC whatever the local time zone, and the offset is taken out
  // afterwards: 13:00:05+01:00 is 13:00:05 UTC less 3600 s, so 12:00:05 UTC.
  const auto asIfUtc = system_clock::from_time_t(timegm(&fields));
  return sign == '-' ? asIfUtc + offset : asIfUtc - offset;
}

void RunHalfASecond(const TempDir& data) {
  const ProcessResult run =
      RunGameBinary({"--headless", "--seconds", "0.5", "--data-dir", data.path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST(NotificationsTest, TwoStartsLeaveFourRemindersListedOneADayAndThreeDaysAhead) {
  TempDir data;
  // The list shows whole seconds, so the lower bound is rounded down too; a reminder set within
  // the same second would otherwise seem to fire too early.
  const auto before = std::chrono::floor<std::chrono::seconds>(system_clock::now());
  RunHalfASecond(data);
  RunHalfASecond(data);
  const auto after = system_clock::now();

  const ProcessResult listed = RunGameBinary({"--notifications", "--data-dir", data.path()});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const std::vector<std::string> lines = Lines(listed.out);
  ASSERT_EQ(lines.size(), 4u) << listed.out;
  const std::regex format(
      R"((\d+)\t(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)\tmainChannel\tKorvandel\tNew contract! \S.*)");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, format)) << lines[i];
    // Both one-day reminders must come before both three-day ones.
    const std::chrono::hours ahead(i < 2 ? 24 : 72);
    const system_clock::time_point fires = Instant(match[2]);
    EXPECT_GE(fires, before + ahead) << lines[i];
    EXPECT_LE(fires, after + ahead) << lines[i];
  }
}

TEST(NotificationsTest, AFreshDirectoryHasNoneAndIsLeftEmpty) {
  TempDir data;
  const ProcessResult listed = RunGameBinary({"--notifications", "--data-dir", data.path()});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out, "no pending notifications\n");
  EXPECT_TRUE(std::filesystem::is_empty(data.path()));
}

}  // namespace
}  // namespace korvandel::testing
