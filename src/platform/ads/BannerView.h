// A banner advert of a given size at the top or bottom of the screen. Hold it
// in a std::shared_ptr; once loading, it stays on screen until Destroy.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/SimulatedAds.h"

namespace tv {

class BannerView : public AdReceiver, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  // Takes the banner off the screen for good.
  void Destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }

  AdEvent<EventArgs> OnAdLoaded;
  AdEvent<AdErrorEventArgs> OnAdFailedToLoad;

  void Deliver(const AdDelivery& delivery) override;

 private:
  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
};

}  // namespace tv
