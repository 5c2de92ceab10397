/*
 * Holds settings in two process-wide containers, the values and the set of keys fixed by Set.
 * LoadFile merges a file into the values but passes over fixed keys, so Set wins whether it comes
 * before or after the load. DefaultPath builds the file name from the app identity, which
 * therefore has to be set first.
 */
#include "platform/core/Config.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/AppIdentity.h"
#include "platform/storage/Storage.h"

namespace tv {
namespace {
std::map<std::string, std::string>& Values() {
  static std::map<std::string, std::string> values;
  return values;
}
std::set<std::string>& Overridden() {
  static std::set<std::string> keys;
  return keys;
}
}  // namespace

bool Config::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!Storage::ReadAllText(path, text, error)) return false;
  // Parses without exceptions and accepts comments; bad text gives a discarded value, which the
  // object check below rejects too.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
  if (!doc.is_object()) {
    if (error) *error = path + " is not a JSON object";
    return false;
  }
  for (auto& [key, value] : doc.items()) {
    if (Overridden().count(key)) continue;
    // Values of other types are skipped without an error.
    if (value.is_string()) Values()[key] = value.get<std::string>();
  }
  return true;
}

std::string Config::Get(const std::string& key, const std::string& fallback) {
  auto it = Values().find(key);
  return it == Values().end() ? fallback : it->second;
}

void Config::Set(const std::string& key, std::string value) {
  Values()[key] = std::move(value);
  Overridden().insert(key);
}

void Config::Clear() {
  Values().clear();
  Overridden().clear();
}

std::string Config::DefaultPath() {
  const std::string file = GetAppIdentity().folderName + ".json";
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "config" / file;
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
#ifdef TOLVANE_SOURCE_DIR
  return std::string(TOLVANE_SOURCE_DIR) + "/config/" + file;
#else
  return "config/" + file;
#endif
}

}  // namespace tv
