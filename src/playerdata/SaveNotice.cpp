#include "playerdata/SaveNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "playerdata/SaveManager.h"

namespace tv {

void SaveNotice::Start() {
  if (GameObject* o = GameObject::FindWithTag("Setting")) saveManager_ = o->GetComponent<SaveManager>();
  if (notice) notice->SetActive(false);
}

void SaveNotice::Update() {
  if (!notice || !saveManager_) return;
  if (left_ > 0) {
    left_ -= Time::deltaTime;
    if (left_ <= 0) notice->SetActive(false);
    return;
  }
  // A failure may come with any save of this visit (the daily bonus's).
  if (saveManager_->saveFailing() && !saveManager_->saveNoticeGiven) {
    saveManager_->saveNoticeGiven = true;
    left_ = ShowSeconds;
    notice->SetActive(true);
  }
}

}  // namespace tv
