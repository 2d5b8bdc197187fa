/*
 * Turns JSON values into plain fields, checking type, length and range on the way. Vectors, Euler
 * angles and array colours share ReadFloats, which passes each element on to the float codec.
 * Every mismatch goes to ReadContext::Fail, and the code after such a call relies on it not
 * returning.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {
namespace codec {

void ExpectOnlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                    ReadContext& context, std::string_view expected) {
  for (const auto& [key, value] : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      // Moves the location onto the unknown key, so the failure points at it and not at the whole
      // object.
      ReadScope scope(context, key);
      context.Fail(expected);
    }
  }
}

const TypeInfo& RegisteredType(const TypeInfo* type, ReadContext& context) {
  if (!type) context.Fail("nothing: the engine has no authored form for this field's type");
  return *type;
}

int ReadEnumValue(const nlohmann::json& value, const TypeInfo& type, ReadContext& context) {
  const auto& values = type.enumValues;
  auto found = std::find_if(values.begin(), values.end(), [&value](const auto& named) {
    // The type is tested first because get_ref throws on a mismatch. A value that is not a string
    // therefore matches no name and fails like an unknown one.
    return value.is_string() && value.get_ref<const std::string&>() == named.first;
  });
  if (found == values.end()) {
    // For values Low and High this builds: one of "Low", "High".
    std::string expected = "one of ";
    for (std::size_t i = 0; i < values.size(); ++i)
      expected += (i ? ", \"" : "\"") + values[i].first + "\"";
    context.Fail(expected);
  }
  return found->second;
}

std::size_t ArraySize(const nlohmann::json& value, ReadContext& context) {
  // Needed because size() also answers for other JSON values: an object gives its number of keys,
  // a number gives 1.
  if (!value.is_array()) context.Fail("an array");
  return value.size();
}

const nlohmann::json& Element(const nlohmann::json& array, std::size_t index) {
  return array[index];
}

// `out` must have room for `count` floats. The length must match exactly, and elements ahead of a
// bad one have already been written when the read fails.
void ReadFloats(const nlohmann::json& value, float* out, std::size_t count, ReadContext& context,
                std::string_view expected) {
  if (!value.is_array() || value.size() != count) context.Fail(expected);
  for (std::size_t i = 0; i < count; ++i) {
    // Checked here too, so the failure names the whole expected shape; the float codec would only
    // ask for a number.
    if (!value[i].is_number()) context.Fail(expected);
    FieldCodec<float>::Read(value[i], out[i], context);
  }
}

}  // namespace codec

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA" as channels 0..1.
std::optional<Color> ParseHexColor(std::string_view text) {
  // Seven characters are '#' and three pairs of digits; nine add a pair for alpha.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Pair i starts at character 1 + 2i. "#FF8000" gives 1, 128/255 (about 0.502) and 0, and stops
  // at i = 3 with alpha still 1.
  for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const auto high = HexDigit(text[1 + 2 * i]);
    const auto low = HexDigit(text[2 + 2 * i]);
    if (!high || !low) return std::nullopt;
    channels[i] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

void FieldCodec<bool>::Read(const nlohmann::json& value, bool& field, ReadContext& context) {
  if (!value.is_boolean()) context.Fail("true or false");
  field = value.get<bool>();
}

void FieldCodec<int>::Read(const nlohmann::json& value, int& field, ReadContext& context) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit number
  // would become -1 and pass the range test. A number written with a fraction, even 2.0, is not an
  // integer and fails.
  const bool fits = value.is_number_unsigned()
                        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                        : value.is_number_integer() && value.get<std::int64_t>() >= kMin &&
                              value.get<std::int64_t>() <= kMax;
  if (!fits) context.Fail("a whole number from -2147483648 to 2147483647");
  field = static_cast<int>(value.get<std::int64_t>());
}

void FieldCodec<float>::Read(const nlohmann::json& value, float& field, ReadContext& context) {
  if (!value.is_number()) context.Fail("a number");
  const float read = static_cast<float>(value.get<double>());
  // 1e39 is a valid double but turns into infinity as a float.
  if (!std::isfinite(read)) context.Fail("a number within the range of a float");
  field = read;
}

void FieldCodec<double>::Read(const nlohmann::json& value, double& field, ReadContext& context) {
  if (!value.is_number()) context.Fail("a number");
  field = value.get<double>();
}

void FieldCodec<std::string>::Read(const nlohmann::json& value, std::string& field,
                                   ReadContext& context) {
  if (!value.is_string()) context.Fail("a string");
  field = value.get<std::string>();
}

void FieldCodec<Quaternion>::Read(const nlohmann::json& value, Quaternion& field,
                                  ReadContext& context) {
  Vector3 degrees;
  // Read into a local first, so a failure leaves the field's rotation as it was.
  codec::ReadFloats(value, &degrees[0], 3, context, "an array of 3 Euler angles in degrees");
  field = Euler(degrees);
}

void FieldCodec<Color>::Read(const nlohmann::json& value, Color& field, ReadContext& context) {
  constexpr std::string_view kExpected =
      "a colour: [r, g, b] or [r, g, b, a] with channels from 0 to 1, or \"#RRGGBB\" or "
      "\"#RRGGBBAA\"";
  if (value.is_string()) {
    const auto parsed = ParseHexColor(value.get_ref<const std::string&>());
    if (!parsed) context.Fail(kExpected);
    field = *parsed;
    return;
  }
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Anything but an array of four is held to three channels, so ReadFloats rejects other lengths
  // and values that are not arrays.
  const std::size_t count = value.is_array() && value.size() == 4 ? 4 : 3;
  codec::ReadFloats(value, channels, count, context, kExpected);
  // Only array channels need the range test; a pair of hex digits divided by 255 cannot leave 0 to
  // 1.
  if (std::any_of(channels, channels + count, [](float c) { return c < 0.0f || c > 1.0f; }))
    context.Fail(kExpected);
  field = Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace engine
