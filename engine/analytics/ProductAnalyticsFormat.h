#pragma once

#include "engine/analytics/WireFormat.h"

namespace engine {

// The product-analytics service's HTTP V2 batch upload: {"api_key": …, "events": [...]} as
// JSON, each event already in the service's own shape when it was queued. A 400 answer names
// the invalid events by their index in the batch; only those are dropped.
class ProductAnalyticsFormat final : public WireFormat {
 public:
  HttpRequest Batch(const DeliveryTarget& target,
                    std::span<const QueuedEvent> events) const override;
  WireVerdict Judge(const DeliveryTarget& target, const PostResult& result,
                    std::size_t events) const override;
};

}  // namespace engine
