// GoogleAds: SDK start-up and the banner request.
#include "ads/GoogleAds.h"

#include <memory>

#include "base/ConfigKeys.h"
#include "base/Localizer.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Config.h"

namespace tv {

namespace {
// The SDK holds the banner until it is destroyed; this only finds it again.
std::weak_ptr<BannerView> shownBanner;
}  // namespace

void GoogleAds::Start() {
  PublishLanguage();  // the banner speaks the game's language
  MobileAds::Initialize(Config::Get(AdKeys::kAppId));
  RequestBanner();
}

void GoogleAds::RequestBanner() {
  std::shared_ptr<BannerView> bannerView = shownBanner.lock();
  if (!bannerView) {
    bannerView = std::make_shared<BannerView>(Config::Get(AdKeys::kBannerUnit), AdSize::Banner, AdPosition::Bottom);
    shownBanner = bannerView;
  }
  bannerView->LoadAd(AdRequest::Builder().Build());
}

}  // namespace tv
