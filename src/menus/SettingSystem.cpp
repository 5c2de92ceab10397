/*
 * Keeps the sound, music and language choices as pending values beside the saved ones. Start finds
 * the objects it works with by tag, and InitialSet then copies the saved values in and draws the
 * labels. The pressed handlers flip the pending values alone; SetSetting writes all three to the
 * save, publishes the language and loads the title. Until then the save is untouched.
 */
#include "menus/SettingSystem.h"

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "base/Localizer.h"
#include "base/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"

namespace tv {

SettingSystem::SettingSystem() {
  RegisterHandler("InitialSet", &SettingSystem::InitialSet);
  RegisterHandler("SEPressed", &SettingSystem::SEPressed);
  RegisterHandler("LanguagePressed", &SettingSystem::LanguagePressed);
  RegisterHandler("MusicPressed", &SettingSystem::MusicPressed);
  RegisterHandler("SetSetting", &SettingSystem::SetSetting);
}

void SettingSystem::Start() {
  if (GameObject* o = GameObject::FindWithTag("MainAudio")) _AudioManager = o->GetComponent<AudioManager>();
  if (GameObject* o = GameObject::FindWithTag("Setting")) {
    _SaveManager = o->GetComponent<SaveManager>();
    setting = o->GetComponent<Setting>();
  }
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (!_SaveManager) Log::Warning("SettingSystem: no SaveManager on the object tagged \"Setting\"");
  // Comes last because InitialSet reads _SaveManager, and ShowSwitch reads the language from
  // setting.
  InitialSet();
}

// The wording follows the language in force, not the pending one, so pressing the language switch
// leaves the on/off labels as they are. Without a Setting the label is English.
void SettingSystem::ShowSwitch(Text* label, int value) {
  if (!label) return;
  bool japanese = setting && setting->language == 1;
  if (japanese && JPFont) label->SetFont(JPFont);
  if (!japanese && ENFont) label->SetFont(ENFont);
  if (value == 0) label->SetText(japanese ? "オン" : "ON");
  else label->SetText(japanese ? "オフ" : "OFF");
}

// The pending language named in that language itself.
void SettingSystem::ShowLanguage() {
  if (!Language) return;
  if (language == 1) {
    if (JPFont) Language->SetFont(JPFont);
    Language->SetText("日本語");
  } else {
    if (ENFont) Language->SetFont(ENFont);
    Language->SetText("ENGLISH");
  }
}

void SettingSystem::Play() {
  if (_SESystem) _SESystem->SEPlay(15);
}

// Each value is checked on its own: one that is neither 0 nor 1 is passed over, leaving its
// pending value and label as they were.
void SettingSystem::InitialSet() {
  if (!_SaveManager) return;
  const SaveData& save = _SaveManager->save;
  if (save.music == 0 || save.music == 1) {
    audio = save.music;
    ShowSwitch(Music, audio);
  }
  if (save.se == 0 || save.se == 1) {
    se = save.se;
    ShowSwitch(SE, se);
  }
  if (save.language == 0 || save.language == 1) {
    language = save.language;
    ShowLanguage();
  }
}

void SettingSystem::SEPressed() {
  Play();
  // Flips 1 to 0 and 0 to 1; any other value stays, and its label isn't redrawn.
  if (se == 1) se = 0;
  else if (se == 0) se = 1;
  else return;
  ShowSwitch(SE, se);
}

void SettingSystem::MusicPressed() {
  Play();
  if (audio == 1) audio = 0;
  else if (audio == 0) audio = 1;
  else return;
  ShowSwitch(Music, audio);
}

void SettingSystem::LanguagePressed() {
  Play();
  if (language == 1) language = 0;
  else if (language == 0) language = 1;
  else return;
  ShowLanguage();
}

// The fields are filled before Save writes them, and the title is loaded after that. Without a
// SaveManager it stops after the sound: nothing is stored and the title isn't loaded.
void SettingSystem::SetSetting() {
  Play();
  if (!_SaveManager) return;
  _SaveManager->save.se = se;
  _SaveManager->save.music = audio;
  _SaveManager->save.language = language;
  if (setting) setting->language = language;
  PublishLanguage();  // the banner, kept over the scenes, follows at once
  _SaveManager->Save();
  SceneManager::LoadScene("Title");
}

}  // namespace tv
