/*
 * Turns an HTTP result into the delivery loop's next step, and blanks credentials out of text
 * bound for the log.
 */
#include "engine/analytics/WireFormat.h"

namespace engine {

WireVerdict VerdictOfStatus(const PostResult& result) {
  using Action = WireVerdict::Action;
  WireVerdict verdict = WireVerdict::Of(Action::Retry, result.problem);
  verdict.retryAfter = result.retryAfter;
  switch (result.outcome) {
    case PostResult::Outcome::Delivered:
      verdict.action = Action::Delivered;
      break;
    case PostResult::Outcome::Rejected:
      // A 413 gives Split, since half the batch may fit, while a 403 gives Drop.
      verdict.action = result.status == 400 || result.status == 413 ? Action::Split : Action::Drop;
      break;
    case PostResult::Outcome::Retry:
      verdict.action = Action::Retry;
      break;
    case PostResult::Outcome::Abandoned:
      verdict.action = Action::Abandoned;
      break;
  }
  return verdict;
}

std::string WithoutCredentials(std::string text, const DeliveryTarget& target) {
  for (const std::string* credential : {&target.key, &target.secret}) {
    // An empty string is found at every position, and each blank put in lengthens the text by as
    // much as the search moves on, so the loop would never end.
    if (credential->empty()) continue;
    constexpr std::string_view kBlank = "***";
    // The search goes on after the blank, which may itself read as the credential ("*").
    for (std::size_t at = text.find(*credential); at != std::string::npos;
         at = text.find(*credential, at + kBlank.size()))
      text.replace(at, credential->size(), kBlank);
  }
  return text;
}

}  // namespace engine
