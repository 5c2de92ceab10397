/*
 * Serves settings from one in-memory map that the first access fills from the file. A file that
 * cannot be read or parsed is moved aside and the last good copy is used, or an empty map if that
 * fails too. Changes touch only the map, and saving writes all of it through Storage, which also
 * refreshes the copy. A reload just clears the loaded flag, so unsaved changes are lost at the
 * next access.
 */
#include "platform/storage/PlayerPrefs.h"

#include <algorithm>
#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"
#include "platform/storage/WholeNumber.h"

namespace tv {
namespace {

struct Store {
  bool loaded = false;
  std::map<std::string, int> values;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Far more than the few keys the game keeps; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string BackupPath() { return PlayerPrefs::FilePath() + ".lastgood"; }

std::optional<std::map<std::string, int>> ReadFile(const std::string& path, std::string& problem) {
  std::string text;
  if (!Storage::ReadAllText(path, text, &problem)) return std::nullopt;
  return PlayerPrefs::Parse(text, problem);
}

Store& Loaded() {
  Store& s = TheStore();
  if (s.loaded) return s;
  // Set before the read, so a damaged file is handled and logged once and not again on each
  // access.
  s.loaded = true;
  s.values.clear();
  std::string path = PlayerPrefs::FilePath();
  Storage::RemoveStaleTemporaries(path);
  // No file means a first start: an empty map, no warning, and the backup is not consulted.
  if (!Storage::Exists(path)) return s;
  std::string problem;
  if (auto values = ReadFile(path, problem)) {
    s.values = std::move(*values);
    return s;
  }
  // Moving the damaged file away also keeps the next Save from storing it as the last good copy,
  // since Storage backs up whatever stands at path.
  std::string aside = Storage::MoveAside(path, ".corrupt");
  std::string ignored;
  auto backup = Storage::Exists(BackupPath()) ? ReadFile(BackupPath(), ignored) : std::nullopt;
  if (backup) s.values = std::move(*backup);
  Log::Warning("Stored settings could not be read (" + problem + "); kept aside as " +
               (aside.empty() ? "nothing (move failed)" : aside) +
               (backup ? ", restored from the last good copy" : ", starting with defaults"));
  return s;
}

}  // namespace

std::optional<std::map<std::string, int>> PlayerPrefs::Parse(const std::string& text, std::string& problem) {
  if (text.size() > kMaxFileBytes) {
    problem = "larger than any settings file";
    return std::nullopt;
  }
  // Damaged text gives a discarded value instead of an exception; that is not an object either, so
  // one test covers both.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, int> values;
  for (auto& [key, value] : doc.items()) {
    std::optional<std::int64_t> n;
    // Tested first because is_number_integer is true for unsigned values as well. The cap keeps
    // the cast from turning a huge value negative.
    if (value.is_number_unsigned()) {
      n = static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), INT64_MAX));
    } else if (value.is_number_integer()) {
      n = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
      n = WholeNumber(value.get<double>());
    }
    if (!n) {
      problem = "\"" + key + "\" is not a whole number";
      // One bad value rejects the whole file, and Loaded then turns to the backup.
      return std::nullopt;
    }
    // Values beyond int are pinned, not refused: 3000000000 is stored as 2147483647.
    values[key] = static_cast<int>(std::clamp<std::int64_t>(*n, INT_MIN, INT_MAX));
  }
  return values;
}

std::string PlayerPrefs::FilePath() { return Storage::persistentDataPath() + "/prefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const auto& values = Loaded().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Loaded().values[key] = value; }

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) { Loaded().values.erase(key); }

bool PlayerPrefs::Save() {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [key, value] : Loaded().values) doc[key] = value;
  std::string error;
  static bool failing = false;  // one log line per run of failures
  // The replace handler writes a substitute character for invalid UTF-8 in a key, where dump would
  // otherwise throw.
  if (!Storage::WriteAllText(FilePath(), doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error,
                             BackupPath())) {
    if (!failing) Log::Error("Stored settings not saved: " + error);
    failing = true;
    return false;
  }
  // A success lets the next failure be logged again.
  failing = false;
  return true;
}

void PlayerPrefs::Reload() { TheStore().loaded = false; }

}  // namespace tv
