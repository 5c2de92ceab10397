#include "playerdata/SaveNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "playerdata/SaveManager.h"

namespace tv {

void SaveNotice::Start() {
  if (notice) notice->SetActive(false);
}

void SaveNotice::Update() {
  if (!checked_) {
    // Checked once, in the first frame, after every start hook of the scene
    // (the daily bonus saves in one); a failure later in the visit is told
    // on the next. The record is looked up here, not kept: it may go first.
    checked_ = true;
    GameObject* o = GameObject::FindWithTag("Setting");
    SaveManager* m = o ? o->GetComponent<SaveManager>() : nullptr;
    if (notice && m && m->saveFailing() && !m->saveNoticeGiven) {
      m->saveNoticeGiven = true;
      left_ = ShowSeconds;
      notice->SetActive(true);
      return;
    }
    SetEnabled(false);
    return;
  }
  left_ -= Time::deltaTime;
  if (left_ > 0) return;
  notice->SetActive(false);
  SetEnabled(false);
}

}  // namespace tv
