// The level scene's interstitial advert: loaded when the scene starts, shown
// by the result screen's buttons (ButtonManager, resultAnime) on leaving.
#pragma once

#include <memory>

#include "platform/ads/InterstitialAd.h"
#include "platform/core/Component.h"

namespace tv {

class ad : public Component {
 public:
  void Start() override;

  // Shown with interstitial->Show() each time the result is left; the SDK
  // itself handles one that has not loaded.
  std::shared_ptr<InterstitialAd> interstitial;

 private:
  void RequestInterstitial();
};

}  // namespace tv
