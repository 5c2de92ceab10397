// Backups of the player's data: one file holding the record, the stored
// settings and the history, with a format version and a checksum, kept in
// the data folder's "backups/". A file is checked whole before anything is
// restored from it; restoring first backs up what it replaces.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/History.h"
#include "playerdata/SaveData.h"

namespace tv {

class SaveManager;

struct BackupContents {
  std::string created;  // local date and time, "2024-06-15T09:30:05"
  SaveData record;
  std::map<std::string, int> prefs;
  HistoryData history;
};

struct BackupFile {
  std::string path;
  std::string name;  // the file name, as listed
  std::filesystem::file_time_type written;
};

class Backup {
 public:
  static constexpr int kVersion = 1;
  static constexpr const char* kExtension = ".tolvane-backup";
  // Backups kept in the folder: each new one lets the oldest beyond these go.
  static constexpr int kKeep = 5;

  static std::string Folder();
  // The backups in the folder, the last written first.
  static std::vector<BackupFile> List();

  // The file's text for `contents`.
  static std::string Encode(const BackupContents& contents);
  // The contents when the text is a whole, undamaged backup of this game
  // with every value in range; otherwise nothing and `problem` says why.
  static std::optional<BackupContents> Decode(const std::string& text, std::string& problem);
  static std::optional<BackupContents> Read(const std::string& path, std::string& problem);

  // What the player has now: the record in memory, the stored settings and the history.
  static BackupContents Current(const SaveManager& saveManager);
  // Writes a new backup of `contents` into the folder, then keeps only the
  // kKeep newest; its path, or empty (and `problem` set) when it cannot be
  // written, and then nothing is removed.
  static std::string Write(const BackupContents& contents, std::string& problem, const std::string& prefix = "tolvane");
  // Removes the backups beyond the `keep` newest; how many went.
  static int Prune(int keep);
  // Keeps the current data as a backup of its own, then replaces the
  // history, the stored settings and the record (each file atomically) with
  // `contents` and reloads the record. False, with nothing replaced, when the
  // current data cannot be kept first.
  static bool Restore(SaveManager& saveManager, const BackupContents& contents, std::string& problem);
};

}  // namespace tv
