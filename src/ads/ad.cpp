// ad: the interstitial request made when the level scene starts.
#include "ads/ad.h"

#include "base/ConfigKeys.h"
#include "base/Localizer.h"
#include "platform/core/Config.h"

namespace tv {

void ad::Start() {
  PublishLanguage();  // the advert speaks the game's language
  RequestInterstitial();
}

void ad::RequestInterstitial() {
  interstitial = std::make_shared<InterstitialAd>(Config::Get(AdKeys::kInterstitialUnit));
  interstitial->LoadAd(AdRequest::Builder().Build());
}

}  // namespace tv
