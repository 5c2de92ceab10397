// RewardAdd: the rewarded advert's life on the title screen and its debug-log lines.
#include "ads/RewardAdd.h"

#include "base/ConfigKeys.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace tv {

// The registered name lets a message reach the method without the sender knowing this class, the
// way OpenChallengeStage is sent to the menu controller below.
RewardAdd::RewardAdd() { RegisterHandler("UserChoseToWatchAd", &RewardAdd::UserChoseToWatchAd); }

void RewardAdd::Start() {
  titleUIManger = GameObject::FindWithTag("TitleManager");
  // UserChoseToWatchAd may have made an advert before this hook ran; that one is kept.
  if (!rewardedAd) Set();
}

GameObject* RewardAdd::TitleManager() {
  if (!titleUIManger) titleUIManger = GameObject::FindWithTag("TitleManager");
  return titleUIManger;
}

// The handlers are attached before LoadAd, so an event raised during loading finds them. Assigning
// the new advert drops this component's hold on the one before.
void RewardAdd::Set() {
  rewardedAd = std::make_shared<RewardedAd>(Config::Get(AdKeys::kRewardedUnit));
  rewardedAd->OnAdLoaded += [this](void* s, const EventArgs& a) { HandleRewardedAdLoaded(s, a); };
  rewardedAd->OnAdFailedToLoad += [this](void* s, const AdErrorEventArgs& a) { HandleRewardedAdFailedToLoad(s, a); };
  rewardedAd->OnAdOpening += [this](void* s, const EventArgs& a) { HandleRewardedAdOpening(s, a); };
  rewardedAd->OnAdFailedToShow += [this](void* s, const AdErrorEventArgs& a) { HandleRewardedAdFailedToShow(s, a); };
  rewardedAd->OnUserEarnedReward += [this](void* s, const Reward& a) { HandleUserEarnedReward(s, a); };
  rewardedAd->OnAdClosed += [this](void* s, const EventArgs& a) { HandleRewardedAdClosed(s, a); };
  rewardedAd->LoadAd(AdRequest::Builder().Build());
}

void RewardAdd::UserChoseToWatchAd(int _stageNum) {
  // Stored before the advert is shown, because HandleRewardedAdClosed reads it to know which
  // challenge to open.
  stage = _stageNum;
  if (!rewardedAd) {
    Set();  // asked before the start hook ran: the advert is made now, for next time
    return;
  }
  if (rewardedAd->IsLoaded()) rewardedAd->Show();
}

void RewardAdd::HandleRewardedAdLoaded(void*, const EventArgs&) {
  Log::Info("HandleRewardedAdLoaded event received");
}

void RewardAdd::HandleRewardedAdFailedToLoad(void*, const AdErrorEventArgs& args) {
  Log::Info("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void RewardAdd::HandleRewardedAdOpening(void*, const EventArgs&) {
  Log::Info("HandleRewardedAdOpening event received");
}

void RewardAdd::HandleRewardedAdFailedToShow(void*, const AdErrorEventArgs& args) {
  Log::Info("HandleRewardedAdFailedToShow event received with message: " + args.Message);
}

// Earning the reward is just logged; the challenge is opened by HandleRewardedAdClosed.
void RewardAdd::HandleUserEarnedReward(void*, const Reward& args) {
  Log::Info("HandleRewardedAdRewarded event received for " + ShortestText(args.Amount) + " " + args.Type);
}

void RewardAdd::HandleRewardedAdClosed(void*, const EventArgs&) {
  Log::Info("HandleRewardedAdClosed event received");
  // The challenge opens whether or not the advert ran to its end.
  if (GameObject* manager = TitleManager()) {
    manager->SendMessage("OpenChallengeStage", stage, true);
  } else {
    Log::Error("RewardAdd: no object tagged TitleManager to open challenge " + std::to_string(stage));
  }
  // The advert that was just closed is replaced at once, so a later choice finds one already
  // requested. This also happens when no menu controller was found. Switching the object off comes
  // last; the menu controller shows it again when it is next needed.
  Set();
  SetEnabled(false);
  gameObject()->SetActive(false);
}

}  // namespace tv
