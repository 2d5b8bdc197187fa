#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/ProductAnalyticsFormat.h"
#include "engine/analytics/RetryAfter.h"

namespace engine {
namespace {

// Refusals (400) that scripts/fuzz product_answer found to put the project key into the lines
// that name the dropped events: the reasons are made of the field names the server sends, and
// a server may echo what it was sent. The key never reaches the log.
TEST(FuzzedAnswerTest, TheReasonsForRefusedEventsNeverCarryTheKey) {
  const DeliveryTarget target{"http://127.0.0.1:1/batch", "project-key-0123", "shh-secret"};
  struct Case {
    std::string answer;
    std::map<std::size_t, std::string> refused;
  };
  const std::vector<Case> cases = {
      {R"({"events_with_invalid_id_lengths":{"devicproject-key-0123e_id":[1]},
           "silenced_events":[1]})",
       {{1, "too short or too long: devic***e_id, from a silenced device"}}},
      {R"({"events_with_invalid_fields":{"project-key-0123":[0]},
           "events_with_missing_fields":{"shh-secret":[2]}})",
       {{0, "invalid ***"}, {2, "missing ***"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    PostResult result;
    result.status = 400;
    result.outcome = OutcomeOfStatus(result.status);
    result.problem = "HTTP 400";
    result.answer = c.answer;

    const WireVerdict verdict = ProductAnalyticsFormat().Judge(target, result, 3);

    EXPECT_EQ(verdict.action, WireVerdict::Action::DropSome);
    EXPECT_EQ(verdict.refused, c.refused);
  }
}

// Retry-After dates in far years (scripts/fuzz product_answer): the wait in milliseconds did
// not fit in its type. Such a date asks for the longest wait, a year, as a number too long to
// hold does; a date long past asks for none.
TEST(FuzzedAnswerTest, ARetryAfterDateInAFarYearIsTheLongestWait) {
  const std::time_t now = 1766445000;  // Mon, 22 Dec 2025 23:10:00 GMT
  constexpr std::chrono::milliseconds kYear = std::chrono::hours(365 * 24);
  struct Case {
    std::string value;
    std::optional<std::chrono::milliseconds> wait;
  };
  const std::vector<Case> cases = {
      {std::string("Wed, 21 Oct1844674407\0\0\0\0\0\0:28:00 GMT", 37), kYear},
      {"Wed, 21 Oct 1844674407 07:28:00 GMT", kYear},
      {"Fri, 31 Dec 9999 23:59:59 GMT", kYear},
      {"Mon, 22 Dec 2025 23:10:10 GMT", std::chrono::seconds(10)},
      {"Thu, 01 Jan 1970 00:00:00 GMT", std::chrono::milliseconds(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseRetryAfter(c.value, now), c.wait);
  }
}

}  // namespace
}  // namespace engine
