// The title screen's rewarded advert: watching it opens a challenge that is
// still locked. The menu controller shows and enables this component, then
// calls UserChoseToWatchAd; closing the advert opens the challenge.
#pragma once

#include <memory>

#include "platform/ads/RewardedAd.h"
#include "platform/core/Component.h"

namespace tv {

class GameObject;

class RewardAdd : public Component {
 public:
  RewardAdd();

  void Start() override;
  // Shows the advert if it has loaded; otherwise nothing at all happens.
  void UserChoseToWatchAd(int _stageNum);
  // A fresh rewarded advert, loading.
  void Set();

  void HandleRewardedAdLoaded(void* sender, const EventArgs& args);
  void HandleRewardedAdFailedToLoad(void* sender, const AdErrorEventArgs& args);
  void HandleRewardedAdOpening(void* sender, const EventArgs& args);
  void HandleRewardedAdFailedToShow(void* sender, const AdErrorEventArgs& args);
  void HandleUserEarnedReward(void* sender, const Reward& args);
  void HandleRewardedAdClosed(void* sender, const EventArgs& args);

 private:
  // The menu controller (TitleUIManger) is reached by its handler name on the
  // object tagged "TitleManager".
  GameObject* TitleManager();

  std::shared_ptr<RewardedAd> rewardedAd;
  GameObject* titleUIManger = nullptr;
  int stage = 0;
};

}  // namespace tv
