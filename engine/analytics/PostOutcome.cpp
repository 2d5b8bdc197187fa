#include "engine/analytics/HttpPoster.h"

namespace engine {

PostResult::Outcome OutcomeOfStatus(long status) {
  if (status >= 200 && status < 300) return PostResult::Outcome::Delivered;
  // A request timeout or "too many requests" asks for the same batch again later.
  if (status == 408 || status == 429) return PostResult::Outcome::Retry;
  if (status >= 400 && status < 500) return PostResult::Outcome::Rejected;
  return PostResult::Outcome::Retry;
}

}  // namespace engine
