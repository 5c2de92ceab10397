// Countdown digits from the "countdownNum" sheet, ticked by its animation.
#include "play/CountDownAnime.h"

#include "audio/SESystem.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/anim/Animator.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "play/GameManager.h"

namespace tv {

// The animation reaches these methods through the registered strings, so a string must stay as it
// is spelled in the animation's events.
CountDownAnime::CountDownAnime() {
  RegisterHandler("updateImage", &CountDownAnime::updateImage);
  RegisterHandler("finshAnime", &CountDownAnime::finshAnime);
  RegisterHandler("SE", &CountDownAnime::SE);
}

void CountDownAnime::Start() {
  animator = gameObject()->GetComponent<Animator>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) gameManager = o->GetComponent<GameManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  // This follows the bundle look-up because ImageSet reads the manager's CacheUI; without a
  // manager it passes a null bundle on to LoadSprite.
  for (int i = 0; i <= 3; ++i) numSprites[static_cast<size_t>(i)] = ImageSet("countdownNum", std::to_string(i));
  ShowNum();
}

std::shared_ptr<Sprite> CountDownAnime::ImageSet(const std::string& Name, const std::string& _num) {
  return LoadSprite(assetBundleManager ? assetBundleManager->CacheUI.get() : nullptr, Name, _num,
                    {.logCount = true});
}

void CountDownAnime::ShowNum() {
  // num is a public field, so the range is checked before it indexes the four sprites.
  if (num < 0 || num > 3) return;
  for (Image* image : {numImage, numImageShadow}) {
    if (image) image->SetSprite(numSprites[static_cast<size_t>(num)]);
  }
}

// From 3, the first two ticks show 2 and 1. The third brings num to 0, sets "finish" and leaves
// the 1 in place while the closing animation plays.
void CountDownAnime::updateImage() {
  num -= 1;
  if (num <= 0) {
    if (animator) animator->SetBool("finish", true);
  } else {
    ShowNum();
  }
}

void CountDownAnime::finshAnime() {
  // Play is started before this object is destroyed, as the call needs the component's manager
  // pointer.
  if (gameManager) gameManager->GameStart();
  GameObject::Destroy(gameObject());
}

void CountDownAnime::SE(int _seNum) {
  if (_SESystem) _SESystem->SEPlay(_seNum);
}

}  // namespace tv
