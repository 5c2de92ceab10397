#include "playerdata/SaveManager.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "menus/Setting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"

namespace tv {
namespace {

std::string ActiveSceneName() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

std::string TimeStamp() {
  LocalDateTime t = Device::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

// The arrays only grow; a record whose arrays are shorter than its own counts
// (a hand-edited or damaged file) is padded so no level index falls outside.
void PadTo(std::vector<std::int32_t>& values, std::int32_t count) {
  if (count >= 0 && values.size() < static_cast<size_t>(count) + 1) {
    values.resize(static_cast<size_t>(count) + 1, 0);
  }
}

}  // namespace

std::int32_t SaveManager::MonthKey(int year, int month) { return year * 100 + month; }

std::int32_t SaveManager::DayKey(int year, int month, int day) {
  return year * 10000 + month * 100 + day;
}

void SaveManager::Awake() {
  save = SaveData{};
  if (GameObject* tagged = GameObject::FindWithTag("Setting")) setting = tagged->GetComponent<Setting>();
  if (!setting) setting = gameObject()->GetComponent<Setting>();
  LocalDateTime now = Device::Now();
  year_ = now.year;
  month_ = now.month;
  _nowTime = MonthKey(now.year, now.month);
  _today = DayKey(now.year, now.month, now.day);
  filePath = Storage::persistentDataPath() + "/.savedata.json";
  Log::Info(filePath);
  if (!Storage::Exists(filePath)) Log::Info("this is new!");
  Load();
}

bool SaveManager::ReadRecord() {
  if (!Storage::Exists(filePath)) return false;
  std::string text;
  std::string error;
  if (Storage::ReadAllText(filePath, text, &error)) {
    if (auto record = SaveData::FromJson(text)) {
      save = std::move(*record);
      return true;
    }
    error = "not a valid record";
  }
  std::string aside = Storage::MoveAside(filePath, ".corrupt-" + TimeStamp());
  if (aside.empty()) {
    saveBlocked_ = true;
    Log::Error("Save file " + filePath + " is unreadable (" + error +
               ") and could not be moved aside; playing without saving to keep it");
  } else {
    Log::Error("Save file " + filePath + " is unreadable (" + error + "); kept as " + aside);
  }
  std::string backup;
  if (Storage::Exists(BackupPath()) && Storage::ReadAllText(BackupPath(), backup)) {
    if (auto record = SaveData::FromJson(backup)) {
      Log::Warning("Save data restored from the last good copy " + BackupPath());
      save = std::move(*record);
      Save();
      return true;
    }
  }
  return false;
}

void SaveManager::Load() {
  if (!setting) return;
  if (!ReadRecord()) {
    NewRecord();
    return;
  }
  if (ActiveSceneName() != "Opening") {
    // The sound components pick up the player's switches in every scene.
    GameObject* seObject = GameObject::FindWithTag("SEAudio");
    GameObject* musicObject = GameObject::FindWithTag("MainAudio");
    _SESystem = seObject ? seObject->GetComponent<SESystem>() : nullptr;
    _AudioManager = musicObject ? musicObject->GetComponent<AudioManager>() : nullptr;
    if (_SESystem) _SESystem->se = save.se;
    if (_AudioManager) _AudioManager->AudioSet(save.music);
  }
  if (save.gameMaxLevel < setting->maxLevel) {
    save.star.resize(save.star.size() + static_cast<size_t>(setting->maxLevel - save.gameMaxLevel), 0);
    save.gameMaxLevel = setting->maxLevel;
    Save();
  }
  if (save.challengeMaxLevel < setting->maxChallenge) {
    size_t grow = static_cast<size_t>(setting->maxChallenge - save.challengeMaxLevel);
    save.challengeStar.resize(save.challengeStar.size() + grow, 0);
    save.challengeOpen.resize(save.challengeOpen.size() + grow, 0);
    save.challengeMaxLevel = setting->maxChallenge;
    Save();
  }
  PadTo(save.star, save.gameMaxLevel);
  PadTo(save.challengeStar, save.challengeMaxLevel);
  PadTo(save.challengeOpen, save.challengeMaxLevel);
  CheckMonth();
  CheckChallengeOP();
  setting->language = save.language;
}

void SaveManager::NewRecord() {
  save.playerLevel = 1;
  save.gameMaxLevel = setting->maxLevel;
  save.star.assign(static_cast<size_t>(std::max(setting->maxLevel, 0)) + 1, 0);
  save.challengeMaxLevel = setting->maxChallenge;
  save.challengeStar.assign(static_cast<size_t>(std::max(setting->maxChallenge, 0)) + 1, 0);
  save.challengeOpen.assign(static_cast<size_t>(std::max(setting->maxChallenge, 0)) + 1, 0);
  save.point = 0;
  save.curretMonthPoint = 0;
  save.lastMonthPoint = 0;
  save.bestMonthPoint = 0;
  save.currentMonth = month_;
  save.currentYear = year_;
  save.bestMonth = month_;
  save.bestYear = year_;
  save.currentDate = _nowTime;
  save.playerName = "Player";
  save.playerPicture = 9;
  save.loginDate = _today;
  save.language = Device::systemLanguage() == SystemLanguage::Japanese ? 1 : 0;
  Log::Info("New data set" + ActiveSceneName());
  Save();
  PlayerPrefs::SetInt("RateUsTimes", 0);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("NewGame", 1);
  setting->language = save.language;
}

void SaveManager::Save() {
  if (saveBlocked_) {
    Log::Warning("Save skipped: the damaged save file could not be moved aside");
    return;
  }
  std::string error;
  if (!Storage::WriteAllText(filePath, save.ToJson(), &error, BackupPath())) {
    Log::Error("Save failed: " + error);
  }
}

void SaveManager::CheckMonth() {
  if (save.currentDate < _nowTime) UpdateMonth();
}

void SaveManager::UpdateMonth() {
  int nowYear = _nowTime / 100;
  int nowMonth = _nowTime % 100;
  bool previousMonth = nowMonth == 1 ? save.currentDate == (nowYear - 1) * 100 + 12
                                     : _nowTime - save.currentDate == 1;
  save.lastMonthPoint = previousMonth ? save.curretMonthPoint : 0;
  save.curretMonthPoint = 0;
  save.currentMonth = month_;
  save.currentYear = year_;
  save.currentDate = _nowTime;
  Save();
}

void SaveManager::CheckChallengeOP() {
  for (size_t i = 0; i < setting->OPConditiion.size(); ++i) {
    if (setting->OPConditiion[i] <= save.playerLevel) UpdateChallengeOP(static_cast<int>(i));
  }
}

void SaveManager::UpdateChallengeOP(int _num) {
  SetValueAt(save.challengeOpen, _num, 1);
  Save();
}

}  // namespace tv
