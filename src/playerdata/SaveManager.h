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
  // Writes a new player's record that the Opening made and no scene wrote.
  void OnDestroy() override;

  // Re-reads the file; whatever the checks change is written back once, at
  // the end, and only when the record's bytes differ from the file's.
  void Load();
  // Writes the record when it differs from what the file holds. False when
  // the write failed: the change lives in memory only.
  bool Save();
  void CheckMonth();
  void UpdateMonth();
  void CheckChallengeOP();

  // Adds points to the month's and the lifetime totals (held at the int64
  // bound) and moves the best month to this one when it is reached.
  void AddPoints(std::int64_t points);

  // True after a write of the record failed and until one succeeds: progress
  // made now cannot be kept. The first failure is logged, once.
  bool saveFailing() const { return saveFailing_ || saveBlocked_; }
  // Whether the player has been told that progress cannot be saved (once a run).
  bool saveNoticeGiven = false;

  // Month key (year * 100 + month) and day key (year * 10000 + month * 100 + day).
  static std::int32_t MonthKey(int year, int month);
  static std::int32_t DayKey(int year, int month, int day);

 private:
  void UpdateChallengeOP(int _num);
  void NewRecord();
  // The new record, then the stored settings a new player starts with.
  void WriteNewRecord();
  // True when there was no record and a new one was made.
  bool LoadRecord();
  // Reads the file into `save`; a file that cannot be read, is damaged or
  // holds values beyond their ranges is kept aside; a damaged one gives way to
  // the last good copy. False: no record.
  bool ReadRecord();
  SaveLimits Limits() const;
  std::string BackupPath() const { return filePath + ".lastgood"; }

  int year_ = 0;
  int month_ = 0;
  // The file's bytes as last read or written: a save that would write the
  // same bytes is skipped.
  std::string onDisk_;
  // During Load, saves wait for its end, so one Load writes at most once.
  bool loading_ = false;
  // Set when a damaged file could not be moved aside: saving would destroy it.
  bool saveBlocked_ = false;
  bool saveFailing_ = false;
  // A new player's record made in the Opening and not yet written.
  bool unwritten_ = false;
};

}  // namespace tv
