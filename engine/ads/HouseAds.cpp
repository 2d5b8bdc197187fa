/*
 * Reads the list of house ads from a JSON content file and checks each entry field by field before
 * it becomes a HouseAd. LoadHouseAds checks the outer shape and calls ReadAd for each entry, which
 * leaves formats and times to the smaller readers. The first bad value throws with its place in
 * the file, so a caller gets the whole list or none of it.
 */
#include "engine/ads/HouseAds.h"

#include <algorithm>
#include <limits>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"

namespace engine {
namespace {

// A value that is not a string equals none of the three words, so it ends in the same error.
AdFormat ReadFormat(const nlohmann::json& value, const std::string& file,
                    const std::string& place) {
  if (value == "interstitial") return AdFormat::Interstitial;
  if (value == "rewarded") return AdFormat::Rewarded;
  if (value == "banner") return AdFormat::Banner;
  throw ContentError(file, place, "\"interstitial\", \"rewarded\" or \"banner\"");
}

// The value is compared as a double, so 1e39 is refused before it is narrowed to float. The
// negated comparison refuses NaN as well as negative numbers.
float ReadSeconds(const nlohmann::json& entry, const char* key, float fallback,
                  const std::string& file, const std::string& place) {
  if (!entry.contains(key)) return fallback;
  const nlohmann::json& value = entry[key];
  // Past float range a run would never end.
  if (!value.is_number() || !(value.get<double>() >= 0.0) ||
      value.get<double>() > std::numeric_limits<float>::max())
    throw ContentError(file, place + "/" + key, "a number of seconds, 0 or more");
  return value.get<float>();
}

HouseAd ReadAd(const nlohmann::json& entry, const std::string& file, const std::string& place) {
  if (!entry.is_object()) throw ContentError(file, place, "an object");
  HouseAd ad;
  // The contains test has to come first: reading a missing key of a const JSON object with [] is
  // undefined.
  if (!entry.contains("id") || !entry["id"].is_string())
    throw ContentError(file, place + "/id", "a string");
  ad.id = entry["id"];
  if (!entry.contains("formats") || !entry["formats"].is_array() || entry["formats"].empty())
    throw ContentError(file, place + "/formats", "a list of ad formats");
  for (std::size_t i = 0; i < entry["formats"].size(); ++i)
    ad.formats.push_back(
        ReadFormat(entry["formats"][i], file, place + "/formats/" + std::to_string(i)));
  if (!entry.contains("text") || !entry["text"].is_string())
    throw ContentError(file, place + "/text", "a string");
  ad.text = entry["text"];
  if (entry.contains("image")) {
    if (!entry["image"].is_string()) throw ContentError(file, place + "/image", "a sprite name");
    ad.image = entry["image"];
  }
  ad.seconds = ReadSeconds(entry, "seconds", ad.seconds, file, place);
  ad.skipDelay = ReadSeconds(entry, "skipDelay", ad.skipDelay, file, place);
  // Checked after the defaults are in, so an entry with seconds 0.5 and no skipDelay is refused:
  // the default delay of 1 is longer.
  if (ad.skipDelay > ad.seconds)
    throw ContentError(file, place + "/skipDelay", "a delay no longer than the ad's seconds");
  return ad;
}

}  // namespace

bool HouseAd::Serves(AdFormat format) const {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::vector<HouseAd> LoadHouseAds(const std::filesystem::path& contentRoot,
                                  const std::string& file) {
  const nlohmann::json root = ReadJsonFile(contentRoot, file);
  if (!root.is_object() || !root.contains("ads") || !root["ads"].is_array())
    throw ContentError(file, "/ads", "a list of house ads");
  std::vector<HouseAd> ads;
  for (std::size_t i = 0; i < root["ads"].size(); ++i)
    ads.push_back(ReadAd(root["ads"][i], file, "/ads/" + std::to_string(i)));
  return ads;
}

}  // namespace engine
