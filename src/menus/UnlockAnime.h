// The unlock dialog of a closed challenge: its own animator ("Appear",
// "Back") and the rewarded-advert controller that opens the challenge.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;
class GameObject;

class UnlockAnime : public Component {
 public:
  UnlockAnime();

  Animator* _animator = nullptr;
  GameObject* Reward = nullptr;
  // The rewarded-advert controller of `Reward`: whichever of its components
  // handles "UserChoseToWatchAd" (the advert layer's RewardAdd), so the dialog
  // needs nothing of that layer but the handler's name.
  Component* _rewardAdd = nullptr;

  void Awake() override;

  // Called by the closing animation when it ends.
  void EndAnime();
  // Called after EndAnime: the closed dialog leaves the screen.
  void Hide();
  // Shows `Reward`, switches its controller on and asks for the advert of
  // challenge `num`; false when there is no controller to ask.
  bool WatchAdvert(int num);
};

}  // namespace tv
