#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"

namespace engine {

// One of our own ads, authored in content/ads: a card of text over an optional image, shown
// for `seconds`; the viewer may close it once `skipDelay` has passed. A banner has no length.
struct HouseAd {
  std::string id;
  std::vector<AdFormat> formats;
  std::string text;
  std::string image;  // a sprite name; empty shows the text card alone
  float seconds = 3.0f;
  float skipDelay = 1.0f;

  bool Serves(AdFormat format) const;
};

inline constexpr const char* kHouseAdsFile = "ads/house_ads.json";

// The house ads of `file` under the content folder. Throws ContentError for a missing file or
// a bad entry.
std::vector<HouseAd> LoadHouseAds(const std::filesystem::path& contentRoot,
                                  const std::string& file = kHouseAdsFile);

}  // namespace engine
