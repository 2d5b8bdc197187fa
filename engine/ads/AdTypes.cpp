/*
 * Turns ad formats and failure codes into fixed, lower-case words.
 */
#include "engine/ads/AdTypes.h"

namespace engine {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, a compiler can
  // warn when a new format has no case.
  return "unknown";
}

const char* ToString(AdFailureCode code) {
  switch (code) {
    case AdFailureCode::NotInitialized:
      return "not initialized";
    case AdFailureCode::UnknownUnit:
      return "unknown ad unit";
    case AdFailureCode::NoFill:
      return "no fill";
    case AdFailureCode::NetworkError:
      return "network error";
    case AdFailureCode::NotReady:
      return "not ready";
    case AdFailureCode::Busy:
      return "another ad is showing";
  }
  return "unknown";
}

}  // namespace engine
