/*
 * Draws one level or challenge entry from the save and the settings; the Challenge flag decides
 * which texts, save lists and pictures are used. Start finds the shared objects, then draws the
 * entry and its thumbnail once. StateReset repeats only the drawing of label, lock and stars, for
 * example after a challenge has been opened.
 */
#include "menus/stageButton.h"

#include "base/MenuText.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "content/SpriteLookup.h"
#include "menus/TitleUIManger.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

stageButton::stageButton() { RegisterHandler("StageSet", &stageButton::StageSet); }

void stageButton::Start() {
  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    saveManager = o->GetComponent<SaveManager>();
    _setting = o->GetComponent<Setting>();
  }
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) titleUIManger = o->GetComponent<TitleUIManger>();
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  cover = gameObject()->FindChild("lock");
  button = gameObject()->GetComponent<Button>();
  // The drawing below reads both pointers unchecked, so the entry stays undrawn without them.
  if (!saveManager || !_setting) {
    Log::Error("stageButton: no Setting object");
    return;
  }
  Draw();
  SamnailSet(buttonLevel);
}

// Needs saveManager and _setting to be set; Start and StateReset check this before they call it.
void stageButton::Draw() {
  const int n = buttonLevel;
  const bool japanese = _setting->language == 1;
  if (Challenge) {
    SetMenuText(challengeText, (japanese ? "チャレンジ " : "Challenge ") + std::to_string(n), japanese);
    ChallengeLockSet(japanese);
    StarsSet(ValueAt(saveManager->save.challengeStar, n));
  } else {
    SetMenuText(Level, (japanese ? "レベル " : "LEVEL ") + std::to_string(n), japanese);
    LevelLockSet();
    StarsSet(ValueAt(saveManager->save.star, n));
  }
}

// Records the number that the manager's StageToPlay, ChallengeToPlay and UnlockStage read later.
void stageButton::StageSet() {
  if (titleUIManger) titleUIManger->StageSet(buttonLevel);
}

void stageButton::ChallengeLockSet(bool japanese) {
  const int n = buttonLevel;
  // Only the value 1 counts as open. The lock, the condition text and the button are set together,
  // so they agree with each other.
  bool open = ValueAt(saveManager->save.challengeOpen, n) == 1;
  if (cover) cover->SetActive(!open);
  if (button) button->SetInteractable(open);
  if (conditonText) conditonText->gameObject()->SetActive(!open);
  if (!open) {
    std::string level = std::to_string(ValueAt(_setting->OPConditiion, n));
    SetMenuText(conditonText, japanese ? "レベル" + level + "で\n ロック解除" : "Unlock \n Level " + level, japanese);
  }
}

void stageButton::LevelLockSet() {
  // Every level up to playerLevel is open: at 7, entry 7 can be pressed and entry 8 is locked.
  bool open = saveManager->save.playerLevel >= buttonLevel;
  if (cover) cover->SetActive(!open);
  if (button) button->SetInteractable(open);
}

void stageButton::StarsSet(std::int32_t value) {
  // 1, 2 or 3 won stars; anything else keeps the template's empty stars.
  if (value < 1 || value > 3 || star.empty()) return;
  // With three images, values 1, 2 and 3 fill 1, 2 and 3 stars. The value 2 means all but the last
  // image.
  size_t won = value == 1 ? 1 : value == 2 ? star.size() - 1 : star.size();
  for (size_t i = 0; i < won && i < star.size(); ++i) {
    if (star[i]) star[i]->SetSprite(_star);
  }
}

void stageButton::SamnailSet(int n) {
  // Picture names count from 0 while entries count from 1, so level 1 uses "stage_samnail_0".
  std::string name = (Challenge ? "challengeButtonSet_" : "stage_samnail_") + std::to_string(n - 1);
  if (SamnailImage) SamnailImage->SetSprite(GetSprite(name));
  Log::Info("button set!" + std::to_string(n));
}

std::shared_ptr<Sprite> stageButton::GetSprite(const std::string& spriteName) {
  std::shared_ptr<AssetBundle> bundle;
  if (assetBundleManager) {
    bundle = Challenge ? assetBundleManager->CacheChallengeSamnail : assetBundleManager->CacheStageSamnail;
  }
  // Without a manager the bundle is empty and LoadSprite receives a null pointer.
  return LoadSprite(bundle.get(), Challenge ? "challengeButtonSet" : "stage_samnail", spriteName, {.logCount = true});
}

void stageButton::StateReset() {
  // Drawn as at start, in the current language: a Japanese list stays Japanese.
  if (saveManager && _setting) Draw();
}

}  // namespace tv
