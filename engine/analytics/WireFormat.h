#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/HttpPoster.h"

namespace engine {

// Where a channel's events go and the credentials that go with them.
struct DeliveryTarget {
  std::string url;
  std::string key;
  std::string secret;  // signs the bodies of services that want it; never sent or logged
  bool operator==(const DeliveryTarget&) const = default;
};

// What the delivery loop is to do after an answer.
struct WireVerdict {
  enum class Action {
    Delivered,  // the batch is the server's
    DropSome,   // the server named events it will never take: those go, the rest go again
    // The server kept the valid events and refused the others for good: the batch is done
    // with, and none of it goes again (its events carry no id, so a copy would count twice).
    Kept,
    Split,      // send it again in halves (too large, or invalid without saying where)
    Drop,       // sending it again cannot help
    Retry,      // keep it and try again later
    Hold,       // keep everything and send nothing more while the target stays the same
    Abandoned,  // the worker is stopping
  };
  static WireVerdict Of(Action action, std::string problem = {}) {
    WireVerdict verdict;
    verdict.action = action;
    verdict.problem = std::move(problem);
    return verdict;
  }

  Action action = Action::Retry;
  std::string problem;                         // for the log: never the body or a secret
  std::map<std::size_t, std::string> refused;  // DropSome: index in the batch -> why
  std::optional<std::size_t> refusedCount;     // Kept: how many it refused, if it said
  std::optional<std::chrono::milliseconds> retryAfter;
};

// The sorting every service shares (a format may sort some answers its own way): 2xx
// delivered; 400 and 413 split; other 4xx dropped;
// 408, 429, 5xx and transfer errors retried after what the server asked for.
WireVerdict VerdictOfStatus(const PostResult& result);

// `text` with every copy of the target's key and secret blanked out, for a log line made of
// what a server said.
std::string WithoutCredentials(std::string text, const DeliveryTarget& target);

// One service's published ingestion format: how a batch of queued events becomes a request,
// and what its answers mean. Used on the delivery thread only.
class WireFormat {
 public:
  virtual ~WireFormat() = default;
  // What has to happen before the first batch for a target; Delivered when it is done.
  virtual WireVerdict Open(HttpPoster& /*poster*/, const DeliveryTarget& /*target*/,
                           const std::function<bool()>& /*abandon*/) {
    return WireVerdict::Of(WireVerdict::Action::Delivered);
  }
  virtual HttpRequest Batch(const DeliveryTarget& target,
                            std::span<const QueuedEvent> events) const = 0;
  virtual WireVerdict Judge(const DeliveryTarget& target, const PostResult& result,
                            std::size_t events) const = 0;
  // Whether the target has what this service needs before anything is sent.
  virtual bool CanSend(const DeliveryTarget& target) const {
    return !target.url.empty() && !target.key.empty();
  }
};

}  // namespace engine
