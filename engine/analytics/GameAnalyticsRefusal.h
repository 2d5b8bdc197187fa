#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// How many events of a batch the game-analytics service says failed validation, from the body
// of its 400 answer (a JSON array with one entry per such event); nullopt for an answer that
// is no such array. It never throws.
std::optional<std::size_t> GameAnalyticsRefusedCount(std::string_view answer);

}  // namespace engine
