// The house ads file, content/ads/house_ads.json, read as the ad service reads it at start-up.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/ads/HouseAds.h"
#include "engine/content/ContentError.h"
#include "fuzz/support/ContentSandbox.h"

namespace {

constexpr const char* kFile = "fuzz-house-ads.json";

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({kFile});
  sandbox.Write(kFile, fuzz::Bytes(data, size));
  std::vector<engine::HouseAd> ads;
  try {
    ads = engine::LoadHouseAds(sandbox.root(), kFile);
  } catch (const engine::ContentError& error) {
    fuzz::ExpectOneContentErrorLine({error.what()});
    return 0;
  }
  fuzz::ExpectNoErrorLine(sandbox.TakeErrors());
  // What the ad service relies on: a format to serve, and a run it can time.
  for (const engine::HouseAd& ad : ads) {
    if (ad.formats.empty()) Stop("ad " + ad.id + " serves no format");
    if (!std::isfinite(ad.seconds) || ad.seconds < 0 || !std::isfinite(ad.skipDelay) ||
        ad.skipDelay < 0 || ad.skipDelay > ad.seconds)
      Stop("ad " + ad.id + " runs " + std::to_string(ad.seconds) + " s, skippable after " +
           std::to_string(ad.skipDelay));
  }
  return 0;
}
