// FullScreenAd: the states of one full-screen advert and the outcome of a show.
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/MobileAds.h"
#include "platform/core/Log.h"

namespace tv {

// Takes one advert from loading to loaded and shown, and raises an event for each outcome.
// Requests go to the provider, whose answers come back later through Deliver on the main thread.
// Callers therefore learn the result from the events, not from the call itself.
FullScreenAd::FullScreenAd(std::string adUnitId, bool rewarded)
    : adUnitId_(std::move(adUnitId)), rewarded_(rewarded) {}

void FullScreenAd::LoadAd(const AdRequest&) {
  if (state_ == State::Loading) return;
  SimulatedAds* provider = SimulatedAds::Get();
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  if (!provider || self.expired()) {
    Log::Error("Advert: load asked outside a running engine or of an advert not held by a shared_ptr");
    return;
  }
  state_ = State::Loading;
  provider->RequestLoad(self, adUnitId_);
}

void FullScreenAd::Show() {
  SimulatedAds* provider = SimulatedAds::Get();
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  if (!provider || self.expired()) return;
  // Failures go through the provider's queue as well, so handlers run from Deliver and not inside
  // Show.
  auto fail = [&](const char* message) {
    provider->Send(self, {AdEventKind::FailedToShow, message, {}});
  };
  if (state_ != State::Loaded) {
    fail(state_ == State::Shown ? "The advert has already been shown." : "The advert has not loaded.");
  } else if (MobileAds::options().failShow) {
    // This failure uses the advert up: a second Show reports it as already shown.
    state_ = State::Shown;
    fail("The advert could not be shown.");
  } else if (!provider->OpenFullScreen(self, rewarded_)) {
    // The state stays Loaded, so this advert can be shown after the other one closes.
    fail("Another advert is showing.");
  } else {
    state_ = State::Shown;
  }
}

void FullScreenAd::Deliver(const AdDelivery& delivery) {
  switch (delivery.kind) {
    case AdEventKind::Loaded:
      // Changed before the event, so a handler can call Show at once.
      if (state_ == State::Loading) state_ = State::Loaded;
      OnAdLoaded.Raise(this, {});
      break;
    case AdEventKind::FailedToLoad:
      if (state_ == State::Loading) state_ = State::FailedToLoad;
      OnAdFailedToLoad.Raise(this, {delivery.message});
      break;
    case AdEventKind::Opening:
      OnAdOpening.Raise(this, {});
      break;
    case AdEventKind::FailedToShow:
      OnAdFailedToShow.Raise(this, {delivery.message});
      break;
    case AdEventKind::EarnedReward:
      RaiseReward(delivery.reward);
      break;
    case AdEventKind::Closed:
      OnAdClosed.Raise(this, {});
      break;
  }
}

}  // namespace tv
