/*
 * Drives the unlock dialog's closing and its advert request. Awake finds the advert controller by
 * the handler it offers, and WatchAdvert later calls that same handler with the challenge number.
 */
#include "menus/UnlockAnime.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

namespace {
constexpr const char* kWatchHandler = "UserChoseToWatchAd";
}

UnlockAnime::UnlockAnime() {
  RegisterHandler("EndAnime", &UnlockAnime::EndAnime);
  RegisterHandler("Hide", &UnlockAnime::Hide);
}

void UnlockAnime::Awake() {
  if (!_animator) _animator = gameObject()->GetComponent<Animator>();
  if (!_rewardAdd && Reward) {
    // The first component that has the handler is taken; a controller assigned beforehand is kept.
    for (const auto& c : Reward->components()) {
      if (c->FindHandler(kWatchHandler)) {
        _rewardAdd = c.get();
        break;
      }
    }
  }
}

void UnlockAnime::EndAnime() {
  if (!_animator) return;
  _animator->SetBool("Back", false);
  _animator->SetBool("Appear", false);
}

void UnlockAnime::Hide() { gameObject()->SetActive(false); }

// On false, Reward has already been activated and stays so.
bool UnlockAnime::WatchAdvert(int num) {
  if (Reward) Reward->SetActive(true);
  if (!_rewardAdd) {
    Log::Warning("Unlock dialog: no rewarded advert controller");
    return false;
  }
  _rewardAdd->SetEnabled(true);
  (*_rewardAdd->FindHandler(kWatchHandler))(num);
  return true;
}

}  // namespace tv
