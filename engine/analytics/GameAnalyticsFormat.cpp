#include "engine/analytics/GameAnalyticsFormat.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/analytics/BodySignature.h"
#include "engine/analytics/EventProperties.h"
#include "engine/analytics/GameAnalyticsInit.h"
#include "engine/analytics/GameAnalyticsRefusal.h"
#include "engine/analytics/GzipBody.h"

namespace engine {
namespace {

using Action = WireVerdict::Action;

constexpr const char* kRefusedCredentials =
    "the service refused the game key or the secret key (HTTP 401); the events stay queued";

}  // namespace

WireVerdict GameAnalyticsFormat::Open(HttpPoster& poster, const DeliveryTarget& target,
                                      const std::function<bool()>& abandon) {
  const PostResult result = poster.Post(Signed(target, "init", initBody_), abandon);
  if (result.status == 401) return WireVerdict::Of(Action::Hold, kRefusedCredentials);
  WireVerdict verdict = VerdictOfStatus(result);
  if (verdict.action != Action::Delivered) {
    if (verdict.action != Action::Retry && verdict.action != Action::Abandoned)
      verdict.problem = "the service refused the session's init (" + verdict.problem +
                        "); the events stay queued";
    return verdict;
  }
  const GameAnalyticsInit init = ReadGameAnalyticsInit(result.answer);
  if (!init.readable) return WireVerdict::Of(Action::Retry, "an init answer it could not read");
  if (!init.enabled)
    return WireVerdict::Of(Action::Hold,
                           "the service collects no events for this game now; they stay queued "
                           "for the next session");
  clockOffset_ = init.serverTs > 0 ? init.serverTs - std::time(nullptr) : 0;
  return verdict;
}

HttpRequest GameAnalyticsFormat::Batch(const DeliveryTarget& target,
                                       std::span<const QueuedEvent> events) const {
  std::string json = "[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) json += ',';
    nlohmann::json event = nlohmann::json::parse(events[i].body, nullptr, false);
    if (event.is_object() && event.contains("client_ts") && event["client_ts"].is_number_integer())
      event["client_ts"] = event["client_ts"].get<std::int64_t>() + clockOffset_;
    // An event that cannot be read goes as it is; the service says what it thinks of it.
    json += event.is_discarded() ? events[i].body : DumpJson(event);
  }
  json += ']';
  return Signed(target, "events", json);
}

WireVerdict GameAnalyticsFormat::Judge(const DeliveryTarget& /*target*/, const PostResult& result,
                                       std::size_t /*events*/) const {
  // A key or secret that is wrong now stays wrong for the session; the events wait for one
  // that is right.
  if (result.status == 401) return WireVerdict::Of(Action::Hold, kRefusedCredentials);
  WireVerdict verdict = VerdictOfStatus(result);
  // The service stores the valid events of a batch it answers with 400 and lists the others,
  // and its own SDK takes the batch as sent: sending any of it again would count it twice.
  if (result.status == 400) {
    verdict.action = Action::Kept;
    verdict.refusedCount = GameAnalyticsRefusedCount(result.answer);
  }
  return verdict;
}

HttpRequest GameAnalyticsFormat::Signed(const DeliveryTarget& target, std::string_view route,
                                        std::string_view json) const {
  std::string body = GzipBody(json);
  std::string url = target.url;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += "/v2/" + target.key + "/" + std::string(route);
  std::vector<std::string> headers = {"Content-Type: application/json", "Content-Encoding: gzip",
                                      "Authorization: " + BodySignature(target.secret, body)};
  return {std::move(url), std::move(body), std::move(headers)};
}

}  // namespace engine
