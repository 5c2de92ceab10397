// Owns the player record: builds the run's date keys, creates the record of a
// new player, reads and writes "/.savedata.json", grows the per-level arrays,
// rolls the monthly figures over and opens challenges by player level. Lives
// on the object tagged "Setting" beside Setting.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "playerdata/SaveData.h"

namespace tv {

class Setting;
class SESystem;
class AudioManager;

class SaveManager : public Component {
 public:
  std::string filePath;
  SaveData save;
  SESystem* _SESystem = nullptr;
  AudioManager* _AudioManager = nullptr;
  std::int32_t _nowTime = 0;
  std::int32_t _today = 0;
  Setting* setting = nullptr;

  void Awake() override;

  void Load();
  void Save();
  void CheckMonth();
  void UpdateMonth();
  void CheckChallengeOP();

  // Month key (year * 100 + month) and day key (year * 10000 + month * 100 + day).
  static std::int32_t MonthKey(int year, int month);
  static std::int32_t DayKey(int year, int month, int day);

 private:
  void UpdateChallengeOP(int _num);
  void NewRecord();
  // Reads the file into `save`; on a file that cannot be read or parsed,
  // keeps it aside and falls back to the last good copy. False: no record.
  bool ReadRecord();
  std::string BackupPath() const { return filePath + ".lastgood"; }

  int year_ = 0;
  int month_ = 0;
  // Set when a damaged file could not be moved aside: saving would destroy it.
  bool saveBlocked_ = false;
};

}  // namespace tv
