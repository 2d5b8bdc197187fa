#include "engine/analytics/ProductAnalyticsFormat.h"

#include <utility>

#include "engine/analytics/EventProperties.h"
#include "engine/analytics/ProductAnalyticsRefusal.h"

namespace engine {

HttpRequest ProductAnalyticsFormat::Batch(const DeliveryTarget& target,
                                          std::span<const QueuedEvent> events) const {
  // The events are stored as finished JSON, so a batch is put together without parsing them.
  std::string body = "{\"api_key\":" + DumpJson(target.key) + ",\"events\":[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) body += ',';
    body += events[i].body;
  }
  body += "]}";
  return {target.url, std::move(body), {"Content-Type: application/json", "Accept: */*"}};
}

WireVerdict ProductAnalyticsFormat::Judge(const DeliveryTarget& target, const PostResult& result,
                                          std::size_t events) const {
  WireVerdict verdict = VerdictOfStatus(result);
  if (result.status != 400) return verdict;
  ProductAnalyticsRefusal refusal = ReadProductAnalyticsRefusal(result.answer);
  std::erase_if(refusal.events, [events](const auto& entry) { return entry.first >= events; });
  if (!refusal.error.empty()) verdict.problem += " " + WithoutCredentials(refusal.error, target);
  if (refusal.events.empty() && refusal.refusedTheKey) {
    // Splitting would have every event refused alone and dropped: keep them for a good key.
    verdict.action = WireVerdict::Action::Hold;
    verdict.problem =
        "the service refused the project key (" + verdict.problem + "); the events stay queued";
  }
  if (refusal.events.empty()) return verdict;
  // The reasons are made of the names the server sent, which may echo what it was given.
  for (auto& [index, why] : refusal.events) why = WithoutCredentials(std::move(why), target);
  verdict.action = WireVerdict::Action::DropSome;
  verdict.refused = std::move(refusal.events);
  return verdict;
}

}  // namespace engine
