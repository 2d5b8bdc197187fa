#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Checks the fields of one analytics event against a service's published rules, one rule after
// the other, and keeps the first one broken as "<field>: expected <rule>, got <value>" (empty
// while none is). A rule on a field that an earlier rule found broken is not looked at, and no
// check ever throws, whatever the event holds.
class EventFieldRules {
 public:
  static constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

  explicit EventFieldRules(const nlohmann::json& event);

  // A string of `least` to `most` characters (UTF-8 code points).
  EventFieldRules& Text(std::string_view field, std::size_t least, std::size_t most = kAnyLength);
  EventFieldRules& OptionalText(std::string_view field, std::size_t least,
                                std::size_t most = kAnyLength);
  // One of `values`, exactly.
  EventFieldRules& OneOf(std::string_view field, std::initializer_list<std::string_view> values);
  EventFieldRules& OptionalOneOf(std::string_view field,
                                 std::initializer_list<std::string_view> values);
  // A string that `shape` accepts; `description` says what that is.
  EventFieldRules& Shaped(std::string_view field,
                          const std::function<bool(std::string_view)>& shape,
                          std::string_view description);
  // A whole number from `least` to `most`.
  EventFieldRules& Integer(std::string_view field, std::int64_t least,
                           std::int64_t most = std::numeric_limits<std::int64_t>::max());
  EventFieldRules& OptionalInteger(std::string_view field, std::int64_t least,
                                   std::int64_t most = std::numeric_limits<std::int64_t>::max());
  EventFieldRules& OptionalBoolean(std::string_view field);
  // An object of at most `most` members.
  EventFieldRules& OptionalObject(std::string_view field, std::size_t most = kAnyLength);
  // A rule of the caller's that the fields above cannot say: `broken` is "" when it holds.
  EventFieldRules& Holds(std::string broken);

  const std::string& broken() const { return broken_; }

 private:
  // The field, or null when the event has none.
  const nlohmann::json* Find(std::string_view field) const;
  void Break(std::string_view field, std::string_view expected, const nlohmann::json* value);
  bool Done() const { return !broken_.empty(); }

  const nlohmann::json& event_;
  std::string broken_;
};

// Characters of UTF-8 text: the bytes that begin one.
std::size_t CharacterCount(std::string_view text);

}  // namespace engine
