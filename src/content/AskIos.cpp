/*
 * Two handlers registered by name split the press from its effect: the first only sets an animator
 * flag, the second starts the download through the manager that Start looked up.
 */
#include "content/AskIos.h"

#include "content/AssetBundleManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tv {

AskIos::AskIos() {
  RegisterHandler("DownloadPressed", &AskIos::DownloadPressed);
  RegisterHandler("PressedFinish", &AskIos::PressedFinish);
}

void AskIos::Start() {
  animator = gameObject()->GetComponent<Animator>();
  // With no tagged object the pointer stays null and PressedFinish does nothing.
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) {
    assetBundleManager = o->GetComponent<AssetBundleManager>();
  }
}

void AskIos::DownloadPressed() {
  if (animator) animator->SetBool("Pressed", true);
}

void AskIos::PressedFinish() {
  if (assetBundleManager) assetBundleManager->DownloadButton();
}

}  // namespace tv
