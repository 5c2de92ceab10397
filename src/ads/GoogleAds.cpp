// GoogleAds: SDK start-up and the one banner request.
#include "ads/GoogleAds.h"

#include <memory>

#include "menus/Localizer.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Config.h"

namespace tv {

void GoogleAds::Start() {
  PublishLanguage();  // the banner speaks the game's language
  MobileAds::Initialize(Config::Get(Config::kAdsAppId));
  RequestBanner();
}

void GoogleAds::RequestBanner() {
  // The SDK keeps the banner on screen; no handle is needed afterwards.
  auto bannerView =
      std::make_shared<BannerView>(Config::Get(Config::kAdsBannerUnit), AdSize::Banner, AdPosition::Bottom);
  bannerView->LoadAd(AdRequest::Builder().Build());
}

}  // namespace tv
