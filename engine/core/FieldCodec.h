#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ReadContext.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Reads one authored value into a field, strictly: anything but the expected shape fails the
// read through the context, naming what was expected. Registered records and enums go through
// the primary template; every other supported type has its own specialisation.
template <typename V>
struct FieldCodec {
  static_assert(std::is_enum_v<V> || std::is_class_v<V>, "no authored form for this field type");

  static void Read(const nlohmann::json& value, V& field, ReadContext& context);
};

namespace codec {

// Fails at the first key of `object` that is not in `allowed`.
void ExpectOnlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                    ReadContext& context, std::string_view expected);
// The registered type of a field; a type that never registered is a programming error, told
// to the content author as what the field would need.
const TypeInfo& RegisteredType(const TypeInfo* type, ReadContext& context);
int ReadEnumValue(const nlohmann::json& value, const TypeInfo& type, ReadContext& context);
void ReadFloats(const nlohmann::json& value, float* out, std::size_t count, ReadContext& context,
                std::string_view expected);
// The length of an authored array; fails when the value is not one.
std::size_t ArraySize(const nlohmann::json& value, ReadContext& context);
const nlohmann::json& Element(const nlohmann::json& array, std::size_t index);

}  // namespace codec

template <typename V>
void FieldCodec<V>::Read(const nlohmann::json& value, V& field, ReadContext& context) {
  const TypeInfo& type = codec::RegisteredType(TypeOf<V>(), context);
  if constexpr (std::is_enum_v<V>) {
    field = static_cast<V>(codec::ReadEnumValue(value, type, context));
  } else {
    type.ReadFields(&field, value, context);
  }
}

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& value, bool& field, ReadContext& context);
};

template <>
struct FieldCodec<int> {
  static void Read(const nlohmann::json& value, int& field, ReadContext& context);
};

template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& value, float& field, ReadContext& context);
};

template <>
struct FieldCodec<double> {
  static void Read(const nlohmann::json& value, double& field, ReadContext& context);
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& value, std::string& field, ReadContext& context);
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  static void Read(const nlohmann::json& value, glm::vec<N, float, glm::defaultp>& field,
                   ReadContext& context) {
    static const std::string expected = "an array of " + std::to_string(N) + " numbers";
    codec::ReadFloats(value, &field[0], N, context, expected);
  }
};

// Authored as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static void Read(const nlohmann::json& value, Quaternion& field, ReadContext& context);
};

// [r, g, b], [r, g, b, a] with channels from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& value, Color& field, ReadContext& context);
};

// An array; the authored list replaces the field's default.
template <typename V>
struct FieldCodec<std::vector<V>> {
  static void Read(const nlohmann::json& value, std::vector<V>& field, ReadContext& context) {
    const std::size_t size = codec::ArraySize(value, context);
    std::vector<V> read;
    read.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
      ReadScope scope(context, i);
      V element{};
      FieldCodec<V>::Read(codec::Element(value, i), element, context);
      read.push_back(std::move(element));
    }
    field = std::move(read);
  }
};

}  // namespace engine
