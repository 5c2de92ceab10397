#include "playerdata/LoginBonus.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

void LoginBonus::Start() {
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) {
    if (!_animator) _animator = o->GetComponent<Animator>();
    if (!titleUIManger) titleUIManger = o;
  }
  if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager = o->GetComponent<SaveManager>();
  if (!saveManager) {
    Log::Warning("LoginBonus: no SaveManager on the object tagged \"Setting\"; no bonus");
    return;
  }
  saveManager->Load();
  SaveData& save = saveManager->save;
  Log::Info("today" + std::to_string(saveManager->_today) + "  /login date" + std::to_string(save.loginDate));
  // Day keys compare as integers: any later date grants once, an earlier one never.
  if (static_cast<std::int64_t>(saveManager->_today) - save.loginDate < 1) return;

  // Credit first: a bonus that cannot be saved is not granted, or every start
  // on a read-only or full disk would grant it again.
  const SaveData before = save;
  saveManager->CheckMonth();
  saveManager->AddPoints(BonusPoints);
  save.loginDate = saveManager->_today;
  if (!saveManager->Save()) {
    saveManager->save = before;
    Log::Warning("LoginBonus: not granted, it cannot be saved");
    return;
  }
  if (_animator) _animator->SetBool("login_bonus", true);
  Log::Info("Get Bonus!");
  if (Confetti && !Animator::reducedMotion()) GameObject::Instantiate(*Confetti, gameObject());
  // The title shows the new total; it knows its own figures.
  if (titleUIManger) titleUIManger->SendMessage("UISet");
}

}  // namespace tv
