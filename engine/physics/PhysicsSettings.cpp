/*
 * Loads the physics settings from a JSON file under the content root. ReadFile walks the keys and
 * hands values to ReadGravity and ReadIgnoredPairs, which throw ContentError with the path of the
 * offending value. Read catches that error, logs it and returns plain defaults, so values gathered
 * before the failure are dropped and half-read settings never get out.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kFile = PhysicsSettings::kFile;

Vector3 ReadGravity(const nlohmann::json& value) {
  constexpr std::string_view kExpected = "an array of three numbers";
  if (!value.is_array() || value.size() != 3) throw ContentError(kFile, "/gravity", kExpected);
  Vector3 gravity;
  for (int axis = 0; axis < 3; ++axis) {
    if (!value[axis].is_number()) throw ContentError(kFile, "/gravity", kExpected);
    // A number past float range would make an infinite pull, and every body would fly off.
    const double component = value[axis].get<double>();
    // Written as a negated test so that NaN, which fails every ordered comparison, is rejected
    // too. 1e39 is a finite double but lies past float range.
    if (!(std::abs(component) <= std::numeric_limits<float>::max()))
      throw ContentError(kFile, "/gravity/" + std::to_string(axis), "a number a float can hold");
    gravity[axis] = static_cast<float>(component);
  }
  return gravity;
}

void ReadIgnoredPairs(const nlohmann::json& value, LayerMatrix& layers) {
  if (!value.is_array())
    throw ContentError(kFile, "/ignoredLayerPairs", "an array of [layer, layer] pairs");
  for (std::size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& pair = value[i];
    // Gives -1 for a value that is not an integer or does not fit an int, so the Valid checks
    // below reject 2.5 and 40 alike.
    const auto layerAt = [&](std::size_t k) {
      // Read wide, so that 2^32 is no layer 0.
      return pair[k].is_number_integer() && pair[k].get<std::int64_t>() == pair[k].get<int>()
                 ? pair[k].get<int>()
                 : -1;
    };
    // The order matters: layerAt indexes the pair, so it may run only once the array and its size
    // of two are confirmed.
    if (!pair.is_array() || pair.size() != 2 || !LayerMatrix::Valid(layerAt(0)) ||
        !LayerMatrix::Valid(layerAt(1)))
      throw ContentError(kFile, "/ignoredLayerPairs/" + std::to_string(i),
                         "a pair of layer numbers 0-31");
    layers.Ignore(layerAt(0), layerAt(1), true);
  }
}

PhysicsSettings ReadFile(const std::filesystem::path& contentRoot) {
  const nlohmann::json document = ReadJsonFile(contentRoot, kFile);
  if (!document.is_object())
    throw ContentError(kFile, "", "an object with \"gravity\" and \"ignoredLayerPairs\"");
  PhysicsSettings settings;
  // A missing key leaves its default in place, while an unknown one is an error, so a misspelt key
  // is reported.
  for (const auto& [key, value] : document.items()) {
    if (key == "gravity")
      settings.gravity = ReadGravity(value);
    else if (key == "ignoredLayerPairs")
      ReadIgnoredPairs(value, settings.layers);
    else if (key == "queriesHitTriggers" && value.is_boolean())
      settings.queriesHitTriggers = value.get<bool>();
    else if (key == "queriesHitTriggers")
      throw ContentError(kFile, "/queriesHitTriggers", "true or false");
    else
      throw ContentError(kFile, "/" + key,
                         "only \"gravity\", \"ignoredLayerPairs\" and \"queriesHitTriggers\"");
  }
  return settings;
}

}  // namespace

PhysicsSettings PhysicsSettings::Read(const std::filesystem::path& contentRoot) {
  std::error_code ignored;
  // With an error_code, exists reports a filesystem error as false instead of throwing, which
  // gives the defaults without a log entry.
  if (!std::filesystem::exists(contentRoot / kFile, ignored)) return {};
  try {
    return ReadFile(contentRoot);
  } catch (const ContentError& error) {
    Log::Error(error.what());
    return {};
  }
}

}  // namespace engine
