// The shape mode: a permutation of the families per level scene, and the
// variant lookups in the four shape bundles.
#include "play/shape.h"

#include <string>

#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "play/GameManager.h"

namespace tv {

// Supplies the pictures of a shape level round by round. shapeSet draws the order of the families,
// and the question, the answers and the pressed picture are then fetched through ImageFor, which
// picks a bundle by gameLevel, and FromBundle, which does the lookup. They share the cursor
// currentNum: answerImageSet moves it on, so a round's question must be set before its answers,
// and Load must be called after them.
void shape::Start() { Bundles(); }

// The round controller calls in before this component's start hook has run,
// so the manager is looked up on first use as well.
AssetBundleManager* shape::Bundles() {
  if (!assetBundleManager) {
    if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  }
  return assetBundleManager;
}

void shape::shapeSet() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) gm = o->GetComponent<GameManager>();
  if (!gm) {
    Log::Error("shape: no GameManager on the object tagged GameController");
    return;
  }
  gm->randomNum = GameMode::Values(*gm);
  // A negative MaxRound counts as no rounds; cast to size_t it would ask for an enormous list.
  const int rounds = gm->MaxRound > 0 ? gm->MaxRound : 0;
  orderNum.assign(static_cast<size_t>(rounds), 0);
  for (int i = 0; i < rounds; ++i) {
    // Redraw until no earlier round uses the family: a permutation.
    bool taken;
    do {
      // There are as many values as slots, so a free one is always left and the loop can end. With
      // 4 rounds and 2, 0 already drawn, another 2 is thrown away and only 1 or 3 is kept.
      orderNum[static_cast<size_t>(i)] = Random::Range(0, rounds);
      taken = false;
      for (int j = 0; j < i && !taken; ++j) taken = orderNum[static_cast<size_t>(j)] == orderNum[static_cast<size_t>(i)];
    } while (taken);
  }
}

// True only says that gameLevel is valid: the sprite can still be null when the bundle or the
// family is missing.
bool shape::ImageFor(int order, int variant, std::shared_ptr<Sprite>& out) {
  switch (gameLevel) {
    case 0: out = ImageSetShape0(order, variant); return true;
    case 1: out = ImageSetShape1(order, variant); return true;
    case 2: out = ImageSetShape2(order, variant); return true;
    case 3: out = ImageSetShape3(order, variant); return true;
    default: out = nullptr; return false;
  }
}

void shape::questionImageSet() {
  if (!gm) return;
  spriteNum = gm->Num.empty() ? 0 : gm->Num[0];
  if (q_image && gm->RotateOk && !gm->RotateDegree.empty()) {
    const auto& angles = gm->RotateDegree;
    // A single angle needs no draw; with four, k is 0 to 3.
    size_t k = angles.size() < 2 ? 0 : static_cast<size_t>(Random::Range(0, static_cast<int>(angles.size())));
    q_image->transform().SetRotation(static_cast<float>(angles[k]));
  }
  // Past the last round the order is -1, which FromBundle answers with a null sprite, so the old
  // question picture is cleared.
  const int order = currentNum < static_cast<int>(orderNum.size()) ? orderNum[static_cast<size_t>(currentNum)] : -1;
  std::shared_ptr<Sprite> picture;
  if (ImageFor(order, spriteNum, picture) && q_image) q_image->SetSprite(picture);
  if (q_image) q_image->SetEnabled(true);
}

void shape::answerImageSet() {
  Log::Info("answer IMage set!!");
  const int order = currentNum < static_cast<int>(orderNum.size()) ? orderNum[static_cast<size_t>(currentNum)] : -1;
  for (size_t n = 0; n < a_image.size(); ++n) {
    std::shared_ptr<Sprite> picture;
    if (ImageFor(order, static_cast<int>(n), picture) && a_image[n]) a_image[n]->SetSprite(picture);
  }
  currentNum += 1;
}

std::shared_ptr<Sprite> shape::Load(int _pressedNum) {
  // answerImageSet has already moved the cursor on, so the round on screen is one back: after the
  // first answers currentNum is 1 and orderNum[0] is read. Before them the index is -1 and the
  // result is null.
  const int i = currentNum - 1;
  const int order = i >= 0 && i < static_cast<int>(orderNum.size()) ? orderNum[static_cast<size_t>(i)] : -1;
  std::shared_ptr<Sprite> picture;
  ImageFor(order, _pressedNum, picture);
  return picture;
}

std::shared_ptr<Sprite> shape::FromBundle(const std::shared_ptr<AssetBundle>& bundle, int order, int _num) {
  if (bundle && order >= 0) {
    // Family 2, variant 3 is looked up as sheet "2", sprite "3".
    return LoadSprite(bundle.get(), std::to_string(order), std::to_string(_num), {.logCount = true});
  }
  Log::Warning("shape: no shape bundle " + std::to_string(gameLevel) + " or no family for round " +
               std::to_string(currentNum) + "; the picture stays empty");
  Resources::UnloadUnusedAssets();
  return nullptr;
}

std::shared_ptr<Sprite> shape::ImageSetShape0(int order, int _num) {
  // Bundles() also fills assetBundleManager, which is why the field can be read right after the
  // test.
  return FromBundle(Bundles() ? assetBundleManager->CacheShape0 : nullptr, order, _num);
}
std::shared_ptr<Sprite> shape::ImageSetShape1(int order, int _num) {
  return FromBundle(Bundles() ? assetBundleManager->CacheShape1 : nullptr, order, _num);
}
std::shared_ptr<Sprite> shape::ImageSetShape2(int order, int _num) {
  return FromBundle(Bundles() ? assetBundleManager->CacheShape2 : nullptr, order, _num);
}
std::shared_ptr<Sprite> shape::ImageSetShape3(int order, int _num) {
  return FromBundle(Bundles() ? assetBundleManager->CacheShape3 : nullptr, order, _num);
}

}  // namespace tv
