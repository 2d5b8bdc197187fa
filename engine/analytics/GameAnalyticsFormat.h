#pragma once

#include <cstdint>

#include "engine/analytics/WireFormat.h"

namespace engine {

// The game-analytics service's Collection API v2. A session opens with
// POST {address}/v2/{game key}/init, whose answer says whether the service collects events
// now and what its clock shows; the events then go to POST {address}/v2/{game key}/events as a
// JSON array, their "client_ts" moved onto the service's clock. Every body is gzip-compressed
// and signed: "Authorization" is the base64 HMAC-SHA256 of the exact bytes sent, keyed with
// the game's secret key. A 400 is final for its batch: the service has stored the valid events
// and refused the rest.
class GameAnalyticsFormat final : public WireFormat {
 public:
  // `initBody`: what the init call tells the service about the device and the build.
  explicit GameAnalyticsFormat(std::string initBody) : initBody_(std::move(initBody)) {}

  WireVerdict Open(HttpPoster& poster, const DeliveryTarget& target,
                   const std::function<bool()>& abandon) override;
  HttpRequest Batch(const DeliveryTarget& target,
                    std::span<const QueuedEvent> events) const override;
  WireVerdict Judge(const DeliveryTarget& target, const PostResult& result,
                    std::size_t events) const override;
  bool CanSend(const DeliveryTarget& target) const override {
    return WireFormat::CanSend(target) && !target.secret.empty();
  }

 private:
  HttpRequest Signed(const DeliveryTarget& target, std::string_view route,
                     std::string_view json) const;

  std::string initBody_;
  std::int64_t clockOffset_ = 0;  // the service's clock minus ours, in seconds
};

}  // namespace engine
