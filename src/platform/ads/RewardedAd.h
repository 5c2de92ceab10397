// A full-screen advert that pays a reward when it is watched to its end.
#pragma once

#include <string>

#include "platform/ads/FullScreenAd.h"

namespace tv {

class RewardedAd : public FullScreenAd {
 public:
  explicit RewardedAd(std::string adUnitId) : FullScreenAd(std::move(adUnitId), true) {}

  AdEvent<Reward> OnUserEarnedReward;

 protected:
  void RaiseReward(const Reward& reward) override { OnUserEarnedReward.Raise(this, reward); }
};

}  // namespace tv
