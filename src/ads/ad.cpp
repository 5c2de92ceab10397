// ad: the interstitial request made when the level scene starts.
#include "ads/ad.h"

#include "platform/core/Config.h"

namespace tv {

void ad::Start() { RequestInterstitial(); }

void ad::RequestInterstitial() {
  interstitial = std::make_shared<InterstitialAd>(Config::Get(Config::kAdsInterstitialUnit));
  interstitial->LoadAd(AdRequest::Builder().Build());
}

}  // namespace tv
