// A full-screen advert shown between screens, with nothing to earn.
#pragma once

#include <string>

#include "platform/ads/FullScreenAd.h"

namespace tv {

class InterstitialAd : public FullScreenAd {
 public:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), false) {}
};

}  // namespace tv
