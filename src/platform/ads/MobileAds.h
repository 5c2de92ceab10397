// The advertising SDK's entry point: initialisation with the application
// identifier, and the behaviour of the simulated provider behind the adverts.
#pragma once

#include <string>

#include "platform/ads/AdTypes.h"

namespace tv {

// How the simulated provider behaves; --ads off|fail|ok picks one of these.
struct AdsOptions {
  bool enabled = true;       // off: nothing loads, nothing shows, no events
  bool failLoad = false;     // every load ends in "failed to load"
  bool failShow = false;     // every show of a loaded advert ends in "failed to show"
  std::string failMessage = "No fill.";
  double loadDelay = 0.5;    // seconds from a load request to its outcome
  double advertSeconds = 5;  // the full-screen advert's countdown
  bool autoClose = false;    // close the full-screen advert when its countdown ends
  // Delays and the countdown follow the engine's clock (exact under a fixed
  // time step) rather than the wall clock. Read when the provider starts.
  bool followEngineClock = true;
  Reward reward{"Reward", 1};
};

class MobileAds {
 public:
  // An empty identifier is logged (a real SDK would refuse to start); the
  // adverts work all the same.
  static void Initialize(const std::string& applicationId);
  static bool initialized();
  static const std::string& applicationId();

  // Applies to requests made from now on.
  static void Configure(const AdsOptions& options);
  static const AdsOptions& options();
};

}  // namespace tv
