/*
 * Packs the player's record, settings and history into one checksummed text file, and puts such
 * data back. Current gathers the live data, Encode turns it into text and Write stores it, then
 * prunes old files; Read and Decode go the other way and give a reason when they refuse a file.
 * Restore first writes the current data to a backup of its own, then replaces history, settings
 * and record in that order. Decoding is finished before Restore gets the contents, so a refused
 * file replaces nothing.
 */
#include "backup/Backup.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Storage.h"
#include "playerdata/SaveManager.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr const char* kMagic = "tolvane-backup";
// Far beyond a record, its settings and a capped history.
constexpr std::uintmax_t kMaxBytes = 32u * 1024 * 1024;

// zlib takes the length as a uInt, so a long body is fed in pieces of at most 1 GiB; 2.5 GiB takes
// three rounds. The result is padded to eight digits: an empty body gives 00000000.
std::string Crc(const std::string& body) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* p = reinterpret_cast<const Bytef*>(body.data());
  for (size_t left = body.size(); left > 0;) {
    uInt n = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, p, n);
    p += n;
    left -= n;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(crc));
  return buf;
}

// The format must take six integers, in the order year to second. The longest one used here gives
// 19 characters, which fits the buffer.
std::string Now(const char* format) {
  LocalDateTime t = Device::Now();
  char buf[32];
  std::snprintf(buf, sizeof buf, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

bool Refuse(std::string& problem, std::string why) {
  problem = std::move(why);
  return false;
}

}  // namespace

std::string Backup::Folder() { return Storage::persistentDataPath() + "/backups"; }

// Newest first, which Prune relies on. A folder that does not exist yet gives an empty list, as
// the error goes to ec instead of being thrown.
std::vector<BackupFile> Backup::List() {
  std::vector<BackupFile> files;
  std::error_code ec;
  const std::string ext = kExtension;
  for (const auto& entry : fs::directory_iterator(Folder(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) continue;
    if (!entry.is_regular_file(ec)) continue;
    files.push_back({entry.path().string(), name, entry.last_write_time(ec)});
  }
  std::sort(files.begin(), files.end(), [](const BackupFile& a, const BackupFile& b) {
    return a.written != b.written ? a.written > b.written : a.name > b.name;
  });
  return files;
}

std::string Backup::Encode(const BackupContents& c) {
  nlohmann::ordered_json body;
  body["created"] = c.created;
  body["record"] = nlohmann::ordered_json::parse(c.record.ToJson());
  body["prefs"] = c.prefs;
  body["history"] = nlohmann::ordered_json::array();
  for (const MonthSummary& m : c.history.months) body["history"].push_back(nlohmann::ordered_json::parse(m.ToJson()));
  for (const HistoryEntry& e : c.history.plays) body["history"].push_back(nlohmann::ordered_json::parse(e.ToJson()));
  // Written on one line, so the first line break of the file ends the header. Invalid UTF-8 is
  // replaced, where the default would throw.
  std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
  return std::string(kMagic) + " " + std::to_string(kVersion) + " crc32:" + Crc(text) + "\n" + text + "\n";
}

std::optional<BackupContents> Backup::Decode(const std::string& text, std::string& problem) {
  const size_t eol = text.find('\n');
  const std::string header = text.substr(0, eol);
  const std::string magic = std::string(kMagic) + " ";
  if (eol == std::string::npos || header.compare(0, magic.size(), magic) != 0) {
    Refuse(problem, "not a backup of this game");
    return std::nullopt;
  }
  const std::string rest = header.substr(magic.size());
  const size_t space = rest.find(' ');
  if (space == std::string::npos || rest.substr(0, space) != std::to_string(kVersion)) {
    Refuse(problem, "a backup format this version does not read (" + rest.substr(0, space) + ")");
    return std::nullopt;
  }
  std::string body = text.substr(eol + 1);
  // The checksum was taken before Encode added the final line break, so that one is removed first.
  if (!body.empty() && body.back() == '\n') body.pop_back();
  if (rest.substr(space + 1) != "crc32:" + Crc(body)) {
    Refuse(problem, "damaged: the checksum does not match");
    return std::nullopt;
  }
  // With exceptions off, broken JSON gives a discarded value, which is no object and fails the
  // test below.
  json doc = json::parse(body, nullptr, false);
  if (!doc.is_object() || !doc.contains("created") || !doc["created"].is_string() || !doc.contains("record") ||
      !doc["record"].is_object() || !doc.contains("prefs") || !doc["prefs"].is_object() ||
      !doc.contains("history") || !doc["history"].is_array()) {
    Refuse(problem, "its contents are not those of a backup");
    return std::nullopt;
  }
  BackupContents c;
  c.created = doc["created"].get<std::string>();
  // A history entry is borrowed for its date parsing; a DayKey of 0 is taken to mean no date.
  HistoryEntry probe;
  probe.at = c.created;
  if (probe.DayKey() == 0) {
    Refuse(problem, "its date is not a date");
    return std::nullopt;
  }
  ParsedSave record = ParseSave(doc["record"].dump());
  // A record that had to be cut is refused too, since it would no longer be the one in the file.
  if (!record.record || record.clamped) {
    Refuse(problem, "the record is out of range: " + record.problem);
    return std::nullopt;
  }
  c.record = std::move(*record.record);
  auto prefs = PlayerPrefs::Parse(doc["prefs"].dump(), problem);
  if (!prefs) {
    problem = "the stored settings are damaged: " + problem;
    return std::nullopt;
  }
  c.prefs = std::move(*prefs);
  for (const json& line : doc["history"]) {
    const std::string lineText = line.dump();
    // Nothing marks a line as a play or a month, so both readers are tried, plays first. Encode
    // writes the months first, but they land in separate lists, each keeping its order.
    if (auto e = HistoryEntry::FromJson(lineText)) {
      c.history.plays.push_back(std::move(*e));
    } else if (auto m = MonthSummary::FromJson(lineText)) {
      c.history.months.push_back(std::move(*m));
    } else {
      Refuse(problem, "a line of the history is out of range");
      return std::nullopt;
    }
  }
  return c;
}

std::optional<BackupContents> Backup::Read(const std::string& path, std::string& problem) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxBytes) {
    Refuse(problem, ec ? "cannot be read" : "larger than any backup");
    return std::nullopt;
  }
  std::string text;
  if (!Storage::ReadAllText(path, text, &problem)) return std::nullopt;
  return Decode(text, problem);
}

BackupContents Backup::Current(const SaveManager& saveManager) {
  BackupContents c;
  c.created = Now("%04d-%02d-%02dT%02d:%02d:%02d");
  c.record = saveManager.save;
  // The settings file holds what memory holds once it is flushed.
  PlayerPrefs::Save();
  std::string text, problem;
  if (Storage::ReadAllText(PlayerPrefs::FilePath(), text)) {
    if (auto prefs = PlayerPrefs::Parse(text, problem)) c.prefs = std::move(*prefs);
  }
  c.history = History::Read();
  return c;
}

std::string Backup::Write(const BackupContents& contents, std::string& problem, const std::string& prefix) {
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  const std::string stem = Folder() + "/" + prefix + "-" + Now("%04d%02d%02d-%02d%02d%02d");
  std::string path = stem + kExtension;
  // Backups made in the same second get different names: the second ends in -2, the third in -3.
  for (int i = 2; Storage::Exists(path) && i < 1000; ++i) path = stem + "-" + std::to_string(i) + kExtension;
  if (!Storage::WriteAllText(path, Encode(contents), &problem)) return {};
  Prune(kKeep);
  return path;
}

int Backup::Prune(int keep) {
  const std::vector<BackupFile> files = List();
  int removed = 0;
  // With a keep of 10 and 12 files, entries 10 and 11, the oldest, go. A negative keep counts as
  // 0. A file already gone is neither counted nor warned about.
  for (size_t i = static_cast<size_t>(std::max(0, keep)); i < files.size(); ++i) {
    std::error_code ec;
    if (fs::remove(files[i].path, ec)) {
      ++removed;
    } else if (ec) {
      Log::Warning("Old backup " + files[i].path + " not removed: " + ec.message());
    }
  }
  return removed;
}

bool Backup::Restore(SaveManager& saveManager, const BackupContents& contents, std::string& problem) {
  // The pruning in Write may remove the very file being restored; its contents are already in
  // memory.
  const std::string kept = Write(Current(saveManager), problem, "before-restore");
  if (kept.empty()) {
    problem = "the current data could not be kept first: " + problem;
    return false;
  }
  json prefs = contents.prefs;
  // If the history cannot be written, the settings file is not touched.
  if (!History::Write(contents.history) ||
      !Storage::WriteAllText(PlayerPrefs::FilePath(), prefs.dump(), &problem)) {
    problem = "not all was replaced (the data before is in " + kept + ")" + (problem.empty() ? "" : ": " + problem);
    Log::Error("Restore: " + problem);
    return false;
  }
  // The settings file was replaced without going through PlayerPrefs, so the values it holds in
  // memory are read anew.
  PlayerPrefs::Reload();
  saveManager.save = contents.record;
  if (!saveManager.Save()) {
    problem = "the record was not replaced (the data before is in " + kept + ")";
    Log::Error("Restore: " + problem);
    return false;
  }
  saveManager.Load();
  Log::Info("Restored a backup of " + contents.created + "; the data before is in " + kept);
  return true;
}

}  // namespace tv
