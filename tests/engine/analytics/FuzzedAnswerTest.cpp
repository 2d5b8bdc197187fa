#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/analytics/ProductAnalyticsFormat.h"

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

}  // namespace
}  // namespace engine
