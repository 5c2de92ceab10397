// BannerView: its load request and the events that put it on screen.
#include "platform/ads/BannerView.h"

#include "platform/core/Log.h"

namespace tv {

// Registers the banner with the provider, asks for a load, and turns the delivered outcome into a
// flag and an event; the provider reads the flag each frame.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
  SimulatedAds* provider = SimulatedAds::Get();
  std::shared_ptr<BannerView> self = weak_from_this().lock();
  if (!provider || !self) {
    Log::Error("BannerView: load asked outside a running engine or of a banner not held by a shared_ptr");
    return;
  }
  // The provider's list keeps the banner alive while its outcome waits; the queued request holds
  // only a weak pointer.
  provider->AddBanner(self);
  provider->RequestLoad(self, adUnitId_);
}

void BannerView::Destroy() {
  loaded_ = false;
  // Running, not Get: destroying a banner must not start a provider.
  if (SimulatedAds* provider = SimulatedAds::Running()) provider->RemoveBanner(this);
}

void BannerView::Deliver(const AdDelivery& delivery) {
  switch (delivery.kind) {
    case AdEventKind::Loaded:
      loaded_ = true;
      OnAdLoaded.Raise(this, {});
      break;
    case AdEventKind::FailedToLoad:
      OnAdFailedToLoad.Raise(this, {delivery.message});
      break;
    default:
      break;  // banners neither open nor close
  }
}

}  // namespace tv
