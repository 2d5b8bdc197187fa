/*
 * Runs a chain of checks over one JSON event; each check returns the object itself, so calls can
 * be strung together. A check looks its field up through Find, and on a mismatch Break writes the
 * message into broken_. That string is the only state passed along: once it is filled, every later
 * check returns at once, so the first message survives. The event is held by reference and has to
 * outlive the checker.
 */
#include "engine/analytics/EventFieldRules.h"

#include <optional>

#include "engine/analytics/EventProperties.h"

namespace engine {
namespace {

// What a broken rule's line shows of the value: enough to recognise it.
constexpr std::size_t kShownValueBytes = 48;

// A null pointer means the field is missing and reads as "nothing", while a JSON null in the event
// is dumped as null.
std::string Shown(const nlohmann::json* value) {
  if (!value) return "nothing";
  std::string text = DumpJson(*value);
  // The limit counts bytes of the dumped text, quotes included: a dump of 60 bytes shows its first
  // 48 and then "...".
  if (text.size() > kShownValueBytes) text = text.substr(0, kShownValueBytes) + "...";
  return text;
}

std::string Quoted(std::initializer_list<std::string_view> values) {
  std::string text;
  for (std::string_view value : values) {
    if (!text.empty()) text += ", ";
    text += "\"" + std::string(value) + "\"";
  }
  return text;
}

// kAnyLength is the largest size_t and has to be caught before the last line, which would print it
// as a number. Bounds of 1 and 64 give "a string of 1 to 64 characters".
std::string Lengths(std::size_t least, std::size_t most) {
  if (most == EventFieldRules::kAnyLength) {
    if (least == 0) return "a string";
    if (least == 1) return "a string that is not empty";
    return "a string of at least " + std::to_string(least) + " characters";
  }
  return "a string of " + std::to_string(least) + " to " + std::to_string(most) + " characters";
}

// A whole number that a signed 64-bit integer holds; nullopt for anything else.
std::optional<std::int64_t> WholeNumber(const nlohmann::json* value) {
  // A number written as 3.0 is a float to the JSON library and is refused here too.
  if (!value || !value->is_number_integer()) return std::nullopt;
  // The library counts unsigned numbers as integers as well, so 9223372036854775808, one above the
  // signed maximum, has to be stopped before the conversion below would change its value.
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  return value->get<std::int64_t>();
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // In UTF-8 every byte after a character's first has the form 10xxxxxx. For the bytes C3 A9 the
  // mask gives C0, which counts, then 80, which does not: one character.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

EventFieldRules::EventFieldRules(const nlohmann::json& event) : event_(event) {
  // Filling broken_ here switches off every check that follows, so an array or a number is
  // reported as such and not as an object lacking its first field.
  if (!event_.is_object()) broken_ = "the event: expected an object, got " + Shown(&event_);
}

// The pointer leads into the event itself. A field holding JSON null is found, so the optional
// checks treat it as present and refuse it.
const nlohmann::json* EventFieldRules::Find(std::string_view field) const {
  const auto found = event_.find(field);
  return found == event_.end() ? nullptr : &*found;
}

// Overwrites broken_ without looking; callers test Done first, which is what keeps the earliest
// message.
void EventFieldRules::Break(std::string_view field, std::string_view expected,
                            const nlohmann::json* value) {
  broken_ = std::string(field) + ": expected " + std::string(expected) + ", got " + Shown(value);
}

EventFieldRules& EventFieldRules::Text(std::string_view field, std::size_t least,
                                       std::size_t most) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (value && value->is_string()) {
    // Reached only for strings, because get_ref throws when the stored type is another one.
    const std::size_t length = CharacterCount(value->get_ref<const std::string&>());
    if (length >= least && length <= most) return *this;
  }
  Break(field, Lengths(least, most), value);
  return *this;
}

EventFieldRules& EventFieldRules::OptionalText(std::string_view field, std::size_t least,
                                               std::size_t most) {
  // A missing field passes; one that is present must meet the full rule.
  return Done() || !Find(field) ? *this : Text(field, least, most);
}

EventFieldRules& EventFieldRules::OneOf(std::string_view field,
                                        std::initializer_list<std::string_view> values) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (value && value->is_string())
    for (std::string_view allowed : values)
      if (value->get_ref<const std::string&>() == allowed) return *this;
  Break(field, "one of " + Quoted(values), value);
  return *this;
}

EventFieldRules& EventFieldRules::OptionalOneOf(std::string_view field,
                                                std::initializer_list<std::string_view> values) {
  return Done() || !Find(field) ? *this : OneOf(field, values);
}

EventFieldRules& EventFieldRules::Shaped(std::string_view field,
                                         const std::function<bool(std::string_view)>& shape,
                                         std::string_view description) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (value && value->is_string() && shape(value->get_ref<const std::string&>())) return *this;
  Break(field, description, value);
  return *this;
}

EventFieldRules& EventFieldRules::Integer(std::string_view field, std::int64_t least,
                                          std::int64_t most) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (const std::optional<std::int64_t> number = WholeNumber(value);
      number && *number >= least && *number <= most)
    return *this;
  // Bounds of 2 and 2 read as "2", a lower bound of 1 alone as "a whole number of at least 1", and
  // 0 and 100 as "a whole number from 0 to 100".
  const std::string range =
      least == most ? std::to_string(least)
      : most == std::numeric_limits<std::int64_t>::max()
          ? "a whole number of at least " + std::to_string(least)
          : "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
  Break(field, range, value);
  return *this;
}

EventFieldRules& EventFieldRules::OptionalInteger(std::string_view field, std::int64_t least,
                                                  std::int64_t most) {
  return Done() || !Find(field) ? *this : Integer(field, least, most);
}

EventFieldRules& EventFieldRules::OptionalBoolean(std::string_view field) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (value && !value->is_boolean()) Break(field, "true or false", value);
  return *this;
}

EventFieldRules& EventFieldRules::OptionalObject(std::string_view field, std::size_t most) {
  if (Done()) return *this;
  const nlohmann::json* value = Find(field);
  if (!value || (value->is_object() && value->size() <= most)) return *this;
  Break(field,
        most == kAnyLength ? std::string("an object")
                           : "an object of at most " + std::to_string(most) + " members",
        value);
  return *this;
}

// The caller works `broken` out before this call, even if an earlier rule has already failed, so
// that code must itself cope with missing or mistyped fields.
EventFieldRules& EventFieldRules::Holds(std::string broken) {
  if (!Done()) broken_ = std::move(broken);
  return *this;
}

}  // namespace engine
