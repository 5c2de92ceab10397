#include "playerdata/SaveManager.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioManager.h"
#include "audio/SESystem.h"
#include "base/Setting.h"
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

// The arrays only grow, with zeros at the end, to one entry per level (and
// entry 0); an array already longer (a hand-edited file) keeps its entries.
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
  Storage::RemoveStaleTemporaries(filePath);
  Load();
}

SaveLimits SaveManager::Limits() const {
  // A scene may configure more than the game's own table; the record may then
  // hold as many.
  SaveLimits limits = SaveLimits::Game();
  if (setting) {
    limits.levels = std::max(limits.levels, setting->maxLevel);
    limits.challenges = std::max(limits.challenges, setting->maxChallenge);
  }
  return limits;
}

bool SaveManager::ReadRecord() {
  onDisk_.clear();
  if (!Storage::Exists(filePath)) return false;
  std::string text;
  std::string error;
  ParsedSave parsed;
  if (Storage::ReadAllText(filePath, text, &error)) {
    parsed = ParseSave(text, Limits());
    if (parsed.record && !parsed.clamped) {
      save = std::move(*parsed.record);
      onDisk_ = std::move(text);
      return true;
    }
    error = parsed.problem;
  }
  // Damaged or cut to size: the original is kept aside, never overwritten.
  const bool clamped = parsed.record.has_value();
  std::string aside = Storage::MoveAside(filePath, (clamped ? ".clamped-" : ".corrupt-") + TimeStamp());
  const std::string what = clamped ? " holds values beyond the game's (" : " is unreadable (";
  if (aside.empty()) {
    saveBlocked_ = true;
    Log::Error("Save file " + filePath + what + error +
               ") and could not be moved aside; playing without saving to keep it");
  } else {
    Log::Error("Save file " + filePath + what + error + "); kept as " + aside);
  }
  if (clamped) {
    save = std::move(*parsed.record);
    return true;
  }
  std::string backup;
  if (Storage::Exists(BackupPath()) && Storage::ReadAllText(BackupPath(), backup)) {
    if (auto record = ParseSave(backup, Limits()).record) {
      Log::Warning("Save data restored from the last good copy " + BackupPath());
      save = std::move(*record);
      return true;
    }
  }
  return false;
}

void SaveManager::Load() {
  if (!setting) return;
  loading_ = true;
  const bool created = LoadRecord();
  loading_ = false;
  // A new player's record holds nothing but defaults: the Opening keeps it in
  // memory, so that the download starts without waiting on the disk. The
  // next scene's own manager finds no file and writes it; a start killed
  // before then is a new player's again.
  unwritten_ = created && ActiveSceneName() == "Opening";
  if (unwritten_) return;
  if (created) {
    WriteNewRecord();
  } else {
    Save();
  }
}

void SaveManager::OnDestroy() {
  // A run that ends before another scene has written it (a quit during the
  // download) still leaves the new record.
  if (unwritten_ && !Storage::Exists(filePath)) WriteNewRecord();
}

bool SaveManager::LoadRecord() {
  if (!ReadRecord()) {
    NewRecord();
    // Whole from its first write: the next Load has nothing to add.
    CheckChallengeOP();
    return true;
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
    save.gameMaxLevel = setting->maxLevel;
    Save();
  }
  if (save.challengeMaxLevel < setting->maxChallenge) {
    save.challengeMaxLevel = setting->maxChallenge;
    Save();
  }
  PadTo(save.star, save.gameMaxLevel);
  PadTo(save.challengeStar, save.challengeMaxLevel);
  PadTo(save.challengeOpen, save.challengeMaxLevel);
  CheckMonth();
  CheckChallengeOP();
  setting->language = save.language;
  return false;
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
  setting->language = save.language;
}

void SaveManager::WriteNewRecord() {
  unwritten_ = false;
  Save();
  PlayerPrefs::SetInt("RateUsTimes", 0);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("NewGame", 1);  // cleared and flushed by the title
}

bool SaveManager::Save() {
  if (loading_) return true;  // Load writes once, at its end
  if (saveBlocked_) return false;  // logged when the damaged file was found
  std::string text = save.ToJson();
  if (text == onDisk_) return true;
  std::string error;
  // One line for a failure, however many saves (and copies of this manager) meet it.
  static std::string loggedFailure;
  if (!Storage::WriteAllText(filePath, text, &error, BackupPath())) {
    if (error != loggedFailure) Log::Error("Save failed: " + error + "; progress cannot be kept until saving works");
    loggedFailure = error;
    saveFailing_ = true;
    return false;
  }
  if (saveFailing_) Log::Info("Saving works again: " + filePath);
  loggedFailure.clear();
  saveFailing_ = false;
  onDisk_ = std::move(text);
  return true;
}

void SaveManager::AddPoints(std::int64_t points) {
  save.curretMonthPoint = SaturatingAdd(save.curretMonthPoint, points);
  save.point = SaturatingAdd(save.point, points);
  if (save.curretMonthPoint >= save.bestMonthPoint) {
    save.bestMonthPoint = save.curretMonthPoint;
    save.bestMonth = save.currentMonth;
    save.bestYear = save.currentYear;
  }
}

void SaveManager::CheckMonth() {
  if (save.currentDate < _nowTime) UpdateMonth();
}

void SaveManager::UpdateMonth() {
  int nowYear = _nowTime / 100;
  int nowMonth = _nowTime % 100;
  bool previousMonth = nowMonth == 1 ? save.currentDate == (nowYear - 1) * 100 + 12
                                     : static_cast<std::int64_t>(_nowTime) - save.currentDate == 1;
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
