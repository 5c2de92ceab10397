/*
 * Runs the title screen from the player's record: Start loads the save, works out the level to
 * play and fills in the totals. A page method enables the title animator and raises a flag; when
 * the animation ends, a handler of TitleStartAnime switches the pages or calls back here to load a
 * scene. The level and challenge pages share selectedLevel, which StageSet must record before
 * StageToPlay, ChallengeToPlay or UnlockStage reads it. The unlock dialog has its own animator,
 * and OpenChallengeStage writes the opened challenge to the save and redraws the buttons.
 */
#include "menus/TitleUIManger.h"

#include <algorithm>

#include "audio/SESystem.h"
#include "base/ConfigKeys.h"
#include "base/MenuText.h"
#include "base/Setting.h"
#include "content/AssetBundleManager.h"
#include "menus/UnlockAnime.h"
#include "menus/stageButton.h"
#include "platform/anim/Animator.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/core/Config.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/resources/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

// Counts three possible stars for each entry after entry 0. For example {0, 3, 2, 1} gives 3 + 2 +
// 1 = 6 won of 3 * 3 = 9, so "6/9".
std::string StarFigure(const std::vector<std::int32_t>& stars) {
  std::int64_t won = 0;
  for (size_t i = 1; i < stars.size(); ++i) won += stars[i];
  // An empty list has to be caught first, because size() - 1 is unsigned and would wrap to a huge
  // number. Both {} and {0} give "0/0".
  std::int64_t possible = stars.empty() ? 0 : 3 * static_cast<std::int64_t>(stars.size() - 1);
  return std::to_string(won) + "/" + std::to_string(possible);
}

TitleUIManger::TitleUIManger() {
  RegisterHandler("StartPressed", &TitleUIManger::StartPressed);
  RegisterHandler("StageSelect", &TitleUIManger::StageSelect);
  RegisterHandler("Stagetomain", &TitleUIManger::Stagetomain);
  RegisterHandler("StageToLevel", &TitleUIManger::StageToLevel);
  RegisterHandler("LevelToStage", &TitleUIManger::LevelToStage);
  RegisterHandler("StagePressed", &TitleUIManger::StagePressed);
  RegisterHandler("ChallengePressed", &TitleUIManger::ChallengePressed);
  RegisterHandler("MainToChallenge", &TitleUIManger::MainToChallenge);
  RegisterHandler("ChallengeToMain", &TitleUIManger::ChallengeToMain);
  RegisterHandler("MainToUser", &TitleUIManger::MainToUser);
  RegisterHandler("UserToMain", &TitleUIManger::UserToMain);
  RegisterHandler("UserToEdit", &TitleUIManger::UserToEdit);
  RegisterHandler("EditToUser", &TitleUIManger::EditToUser);
  RegisterHandler("SelectSetting", &TitleUIManger::SelectSetting);
  RegisterHandler("SettingToMain", &TitleUIManger::SettingToMain);
  RegisterHandler("PlayStart", &TitleUIManger::PlayStart);
  RegisterHandler("StageToPlay", &TitleUIManger::StageToPlay);
  RegisterHandler("ChallengeToPlay", &TitleUIManger::ChallengeToPlay);
  RegisterHandler("StageSet", &TitleUIManger::StageSet);
  RegisterHandler("SE", &TitleUIManger::SE);
  RegisterHandler("UISet", &TitleUIManger::UISet);
  RegisterHandler("BonusClaim", &TitleUIManger::BonusClaim);
  RegisterHandler("Rate", &TitleUIManger::Rate);
  RegisterHandler("Twitter", &TitleUIManger::Twitter);
  RegisterHandler("OpenStoreMardle", &TitleUIManger::OpenStoreMardle);
  RegisterHandler("challengeUnlock", &TitleUIManger::challengeUnlock);
  RegisterHandler("BackChallengeSelect", &TitleUIManger::BackChallengeSelect);
  RegisterHandler("UnlockStage", &TitleUIManger::UnlockStage);
  RegisterHandler("OpenChallengeStage", &TitleUIManger::OpenChallengeStage);
}

void TitleUIManger::Awake() {
  if (GameObject* o = GameObject::FindWithTag("AssetBundle")) assetBundleManager = o->GetComponent<AssetBundleManager>();
  // Without the cached bundle Sumnail keeps what it held, and if that is nothing the loop below
  // changes no image.
  if (assetBundleManager && assetBundleManager->CacheSamnail) {
    Sumnail = assetBundleManager->CacheSamnail->LoadAllSprites("sumnail");
  }
  // A sheet shorter than the images leaves the rest without a picture.
  for (size_t i = 0; i < _sumnail.size() && i < Sumnail.size(); ++i) {
    if (_sumnail[i]) _sumnail[i]->SetSprite(Sumnail[i]);
  }
  Resources::UnloadUnusedAssets();
}

void TitleUIManger::Start() {
  if (GameObject* o = GameObject::FindWithTag("TitleManager")) _animator = o->GetComponent<Animator>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    _setting = o->GetComponent<Setting>();
    saveManager = o->GetComponent<SaveManager>();
  }
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  // Both components sit on the object tagged "Setting". Without either one the labels keep their
  // text and gameLevel stays as it was.
  if (!saveManager || !_setting) {
    Log::Error("TitleUIManger: no Setting object");
    return;
  }
  saveManager->Load();
  // A one-time signal: it raises the intro's flag, then is stored as 0 so that the next visit to
  // the title does not raise it again.
  if (PlayerPrefs::GetInt("NewGame", 0) == 1) {
    SetFlag("NewPlayer", true);
    PlayerPrefs::SetInt("NewGame", 0);
    PlayerPrefs::Save();
  }
  // The level to play is capped at the last one: with maxLevel 100, a playerLevel of 101 gives
  // 100. PlayStart passes this number on as the scene to load.
  gameLevel = std::min(saveManager->save.playerLevel, _setting->maxLevel);
  if (startLevelText) {
    const bool japanese = _setting->language == 1;
    SetMenuText(startLevelText, (japanese ? "レベル " : "Level ") + std::to_string(gameLevel), japanese);
  }
  UISet();
}

// Reads the record in memory without loading it, so it can be called again after the save has
// changed.
void TitleUIManger::UISet() {
  if (!saveManager) return;
  const SaveData& save = saveManager->save;
  if (pointText) pointText->SetText(std::to_string(save.point));
  if (starCount) starCount->SetText(StarFigure(save.star));
  if (ChallengeStarCount) ChallengeStarCount->SetText(StarFigure(save.challengeStar));
}

void TitleUIManger::SetFlag(const char* parameter, bool value) {
  if (_animator) _animator->SetBool(parameter, value);
}

// The animator has to be switched on here because several finish handlers switch it off when their
// transition ends.
void TitleUIManger::Begin(const char* parameter) {
  if (_animator) _animator->SetEnabled(true);
  SetFlag(parameter, true);
}

void TitleUIManger::StartPressed() { Begin("main_to_play"); }
void TitleUIManger::StageSelect() { Begin("stage_select"); }

void TitleUIManger::Stagetomain() {
  // The main page was hidden when the stage page opened, so it must be active again before the
  // return animation runs. finish_stage_to_main only hides the stage page.
  if (mainUI) mainUI->SetActive(true);
  Begin("stage_to_main");
}

void TitleUIManger::StageToLevel() { Begin("stage_to_level"); }
void TitleUIManger::LevelToStage() { Begin("level_to_stage"); }
void TitleUIManger::StagePressed() { Begin("stage_to_play"); }
// The same flag as a level: the animator's current page picks the clip.
void TitleUIManger::ChallengePressed() { Begin("stage_to_play"); }
void TitleUIManger::MainToChallenge() { Begin("main_to_challenge"); }

void TitleUIManger::ChallengeToMain() {
  if (mainUI) mainUI->SetActive(true);
  Begin("challenge_to_main");
}

void TitleUIManger::MainToUser() { Begin("main_to_user"); }

void TitleUIManger::UserToMain() {
  if (mainUI) mainUI->SetActive(true);
  Begin("user_to_main");
}

void TitleUIManger::UserToEdit() { Begin("user_to_edit"); }

void TitleUIManger::EditToUser() {
  // The opposite flag is lowered first, so the two are not raised together. SetFlag leaves the
  // animator's enabled state alone.
  SetFlag("user_to_edit", false);
  SetFlag("edit_to_user", true);
}

void TitleUIManger::SelectSetting() { Begin("main_to_setting"); }
// The main page is not activated here; finish_setting_to_main does that at the end.
void TitleUIManger::SettingToMain() { Begin("setting_to_main"); }

// Levels are loaded by number and challenges by name: with selectedLevel 4, StageToPlay loads
// scene 4 and ChallengeToPlay loads "Challenge4".
void TitleUIManger::PlayStart() { SceneManager::LoadScene(gameLevel); }
void TitleUIManger::StageToPlay() { SceneManager::LoadScene(selectedLevel); }
void TitleUIManger::ChallengeToPlay() { SceneManager::LoadScene("Challenge" + std::to_string(selectedLevel)); }
void TitleUIManger::StageSet(int level) { selectedLevel = level; }

void TitleUIManger::SE(int num) {
  if (_SESystem) _SESystem->SEPlay(num);
}

void TitleUIManger::BonusClaim() {
  SetFlag("bonus_finish", true);
  SE(15);
}

namespace {

// Looks the address up under the key at the time of the press. An unset or empty entry is logged
// and nothing opens.
void OpenConfigured(const char* key) {
  std::string url = Config::Get(key);
  if (url.empty()) {
    Log::Warning(std::string("No address set for ") + key);
    return;
  }
  ApplicationActions::OpenURL(url);
}

}  // namespace

void TitleUIManger::Rate() {
  // Every platform other than iPhone gets the Android store entry.
  OpenConfigured(Device::platform() == RuntimePlatform::IPhonePlayer ? GameLinks::kStoreIos : GameLinks::kStoreAndroid);
}

void TitleUIManger::Twitter() {
  // The device's language decides, not the game's language setting.
  OpenConfigured(Device::systemLanguage() == SystemLanguage::Japanese ? GameLinks::kSocialJa : GameLinks::kSocialEn);
}

void TitleUIManger::OpenStoreMardle() { OpenConfigured(GameLinks::kMardleAndroid); }

void TitleUIManger::challengeUnlock() {
  // The dialog object is activated before its opening flag is raised.
  if (UnlockBlack) UnlockBlack->SetActive(true);
  if (UnlockBlackAnime) UnlockBlackAnime->SetBool("Appear", true);
}

// Only starts the closing animation. UnlockAnime lowers the flags in EndAnime and deactivates the
// object in Hide.
void TitleUIManger::BackChallengeSelect() {
  if (UnlockBlackAnime) UnlockBlackAnime->SetBool("Back", true);
}

void TitleUIManger::UnlockStage() {
  UnlockAnime* dialog = UnlockBlack ? UnlockBlack->GetComponent<UnlockAnime>() : nullptr;
  // The advert is asked for while the dialog is still active. Its result is not used, so the
  // dialog closes whether or not there was a controller to ask.
  if (dialog) dialog->WatchAdvert(selectedLevel);
  Log::Info("unlock stage is " + std::to_string(selectedLevel));
  // The dialog is hidden at once, without its closing animation, so both flags are lowered here
  // for the next opening.
  if (UnlockBlackAnime) {
    UnlockBlackAnime->SetBool("Back", false);
    UnlockBlackAnime->SetBool("Appear", false);
  }
  if (UnlockBlack) UnlockBlack->SetActive(false);
}

void TitleUIManger::OpenChallengeStage(int num) {
  if (!saveManager) return;
  // The number comes from the advert's callback: one outside the challenges opens nothing.
  int last = _setting ? _setting->maxChallenge : 0;
  // With maxChallenge 20, numbers 1 to 20 pass while 0 and 21 are refused. Without a Setting, last
  // is 0 and every number is refused.
  if (num < 1 || num > last) {
    Log::Warning("OpenChallengeStage: no challenge " + std::to_string(num));
    return;
  }
  // 1 is the value that stageButton reads as open. The record must change before the loop below,
  // because StateReset draws from it.
  SetValueAt(saveManager->save.challengeOpen, num, 1);
  saveManager->Save();
  Log::Info(std::to_string(num) + " is opened");
  for (GameObject* o : GameObject::FindGameObjectsWithTag("ChallengeButton")) {
    if (auto* b = o->GetComponent<stageButton>()) b->StateReset();
  }
}

}  // namespace tv
