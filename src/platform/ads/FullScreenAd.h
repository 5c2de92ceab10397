// What interstitial and rewarded adverts share: load, "is loaded", show, and
// the events of a full-screen advert. Hold one in a std::shared_ptr. An advert
// shows once; load another for the next time.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/SimulatedAds.h"

namespace tv {

class FullScreenAd : public AdReceiver, public std::enable_shared_from_this<FullScreenAd> {
 public:
  const std::string& adUnitId() const { return adUnitId_; }

  // Ignored while a load is under way.
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Shows a loaded advert; otherwise raises "failed to show".
  void Show();

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
  AdEvent<EventArgs> OnAdOpening;
  AdEvent<AdErrorEventArgs> OnAdFailedToShow;
  AdEvent<EventArgs> OnAdClosed;

  void Deliver(const AdDelivery& delivery) override;

 protected:
  FullScreenAd(std::string adUnitId, bool rewarded);
  virtual void RaiseReward(const Reward&) {}

 private:
  enum class State { Idle, Loading, Loaded, FailedToLoad, Shown };

  std::string adUnitId_;
  bool rewarded_;
  State state_ = State::Idle;
};

}  // namespace tv
