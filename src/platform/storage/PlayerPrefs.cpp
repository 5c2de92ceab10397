#include "platform/storage/PlayerPrefs.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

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

Store& Loaded() {
  Store& s = TheStore();
  if (s.loaded) return s;
  s.loaded = true;
  s.values.clear();
  std::string path = PlayerPrefs::FilePath();
  if (!Storage::Exists(path)) return s;
  std::string text;
  std::string error;
  bool ok = Storage::ReadAllText(path, text, &error);
  nlohmann::json doc;
  if (ok) {
    doc = nlohmann::json::parse(text, nullptr, false);
    ok = doc.is_object();
  }
  if (!ok) {
    std::string aside = Storage::MoveAside(path, ".corrupt");
    Log::Warning("Stored settings could not be read (" + (error.empty() ? "not valid JSON" : error) +
                 "); kept aside as " + (aside.empty() ? "nothing (move failed)" : aside) +
                 ", starting with defaults");
    return s;
  }
  for (auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) s.values[key] = value.get<int>();
  }
  return s;
}

}  // namespace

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
  if (!Storage::WriteAllText(FilePath(), doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error)) {
    Log::Error("Stored settings not saved: " + error);
    return false;
  }
  return true;
}

void PlayerPrefs::Reload() { TheStore().loaded = false; }

}  // namespace tv
