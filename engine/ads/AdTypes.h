#pragma once

#include <string>

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner };

// Why a load or a show did not happen.
enum class AdFailureCode { NotInitialized, UnknownUnit, NoFill, NetworkError, NotReady, Busy };

struct AdFailure {
  AdFailureCode code = AdFailureCode::NoFill;
  std::string message;
};

// What the service knows about one ad it loaded or showed.
struct AdInfo {
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  std::string networkName = "house";
  std::string creativeId;
};

const char* ToString(AdFormat format);
const char* ToString(AdFailureCode code);

}  // namespace engine
