#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How deep arrays and objects may nest in JSON read from outside the program. Authored content
// nests a dozen levels; readers walk and copy values recursively, so a file nested thousands
// deep would overflow the stack long before it meant anything.
inline constexpr int kMaxJsonDepth = 256;

enum class JsonComments { Allowed, Refused };

// Why a text is not JSON the game reads: where (line:column, from 1, or empty) and what was
// expected there, in the words of a content error line.
struct JsonProblem {
  std::string place;
  std::string expected;
};

// The first place where `text` nests deeper than kMaxJsonDepth, if any. For readers whose
// library parses the text itself.
std::optional<JsonProblem> NestingTooDeep(std::string_view text, JsonComments comments);

// The one parse of JSON from outside the program: content files, recordings, answers. None,
// with the problem, for a syntax error, a number no type holds, or nesting deeper than
// kMaxJsonDepth.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonComments comments,
                                        JsonProblem& problem);

}  // namespace engine
