// Stored settings: integers by string key, persisted in the data folder as
// "prefs.json" (atomic writes). Set changes memory; Save writes the file.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tv {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Flushes to disk; returns false (and logs) when the write fails.
  static bool Save();
  // Forgets the in-memory copy so the next access reads the file again
  // (after the data folder changes, or in tests).
  static void Reload();
  static std::string FilePath();
  // The values of a settings file's text; nothing, with `problem` set, when
  // it is damaged (not a JSON object, too big, a value not a whole number).
  static std::optional<std::map<std::string, int>> Parse(const std::string& text, std::string& problem);
};

}  // namespace tv
