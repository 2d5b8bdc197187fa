#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/ReadContext.h"
#include "engine/core/TypeBuilder.h"
#include "engine/feedback/Feedback.h"

namespace engine {

// The kinds of feedback content can name: an authored effect is an object with a "kind" and
// that kind's fields, for example { "kind": "Particles", "delay": 0.1, "particles": {...} }.
namespace FeedbackKinds {

using Reader = std::unique_ptr<Feedback> (*)(const nlohmann::json& fields, ReadContext& context);

void Add(const std::string& kind, Reader read);
// Reads one authored effect; bad content fails the read through `context`.
std::unique_ptr<Feedback> Read(const nlohmann::json& value, ReadContext& context);

}  // namespace FeedbackKinds

// Registers a feedback kind under its content name, once per kind, in its own .cpp. Its fields
// come from its Reflect, like any record's.
template <typename T>
struct FeedbackRegistration {
  static_assert(std::is_base_of_v<Feedback, T>);

  explicit FeedbackRegistration(const std::string& kind) : record("Feedback." + kind) {
    FeedbackKinds::Add(
        kind, [](const nlohmann::json& fields, ReadContext& context) -> std::unique_ptr<Feedback> {
          auto effect = std::make_unique<T>();
          TypeOf<T>()->ReadFields(effect.get(), fields, context);
          return effect;
        });
  }

  RecordRegistration<T> record;
};

template <>
struct FieldCodec<std::unique_ptr<Feedback>> {
  static void Read(const nlohmann::json& value, std::unique_ptr<Feedback>& field,
                   ReadContext& context) {
    field = FeedbackKinds::Read(value, context);
  }
};

}  // namespace engine
