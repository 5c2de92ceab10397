#include "playerdata/SaveData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace tv {
namespace {

using ordered = nlohmann::ordered_json;

// A value of the wrong type, or out of the field's range, reads as zero.
template <class Int>
Int AsInt(const nlohmann::json& v) {
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    std::int64_t n = v.get<std::int64_t>();
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) return 0;
    return static_cast<Int>(n);
  }
  if (v.is_number_unsigned()) {
    std::uint64_t n = v.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return 0;
    return static_cast<Int>(n);
  }
  return 0;
}

template <class Int>
Int ReadInt(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it == doc.end() ? 0 : AsInt<Int>(*it);
}

std::vector<std::int32_t> ReadArray(const nlohmann::json& doc, const char* key) {
  std::vector<std::int32_t> out;
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return out;
  out.reserve(it->size());
  for (const auto& v : *it) out.push_back(AsInt<std::int32_t>(v));
  return out;
}

}  // namespace

std::string SaveData::ToJson() const {
  ordered doc;
  doc["gameMaxLevel"] = gameMaxLevel;
  doc["playerLevel"] = playerLevel;
  doc["star"] = star;
  doc["point"] = point;
  doc["curretMonthPoint"] = curretMonthPoint;
  doc["lastMonthPoint"] = lastMonthPoint;
  doc["bestMonthPoint"] = bestMonthPoint;
  doc["currentMonth"] = currentMonth;
  doc["currentYear"] = currentYear;
  doc["currentDate"] = currentDate;
  doc["loginDate"] = loginDate;
  doc["bestMonth"] = bestMonth;
  doc["bestYear"] = bestYear;
  doc["playerName"] = playerName;
  doc["playerPicture"] = playerPicture;
  doc["challengeMaxLevel"] = challengeMaxLevel;
  doc["challengeStar"] = challengeStar;
  doc["challengeOpen"] = challengeOpen;
  doc["music"] = music;
  doc["se"] = se;
  doc["language"] = language;
  return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SaveData> SaveData::FromJson(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  SaveData d;
  d.gameMaxLevel = ReadInt<std::int32_t>(doc, "gameMaxLevel");
  d.playerLevel = ReadInt<std::int32_t>(doc, "playerLevel");
  d.star = ReadArray(doc, "star");
  d.point = ReadInt<std::int64_t>(doc, "point");
  d.curretMonthPoint = ReadInt<std::int64_t>(doc, "curretMonthPoint");
  d.lastMonthPoint = ReadInt<std::int64_t>(doc, "lastMonthPoint");
  d.bestMonthPoint = ReadInt<std::int64_t>(doc, "bestMonthPoint");
  d.currentMonth = ReadInt<std::int32_t>(doc, "currentMonth");
  d.currentYear = ReadInt<std::int32_t>(doc, "currentYear");
  d.currentDate = ReadInt<std::int32_t>(doc, "currentDate");
  d.loginDate = ReadInt<std::int32_t>(doc, "loginDate");
  d.bestMonth = ReadInt<std::int32_t>(doc, "bestMonth");
  d.bestYear = ReadInt<std::int32_t>(doc, "bestYear");
  if (auto it = doc.find("playerName"); it != doc.end() && it->is_string()) {
    d.playerName = it->get<std::string>();
  }
  d.playerPicture = ReadInt<std::int32_t>(doc, "playerPicture");
  d.challengeMaxLevel = ReadInt<std::int32_t>(doc, "challengeMaxLevel");
  d.challengeStar = ReadArray(doc, "challengeStar");
  d.challengeOpen = ReadArray(doc, "challengeOpen");
  d.music = ReadInt<std::int32_t>(doc, "music");
  d.se = ReadInt<std::int32_t>(doc, "se");
  d.language = ReadInt<std::int32_t>(doc, "language");
  return d;
}

std::int32_t ValueAt(const std::vector<std::int32_t>& values, int index) {
  if (index < 0 || static_cast<size_t>(index) >= values.size()) return 0;
  return values[static_cast<size_t>(index)];
}

void SetValueAt(std::vector<std::int32_t>& values, int index, std::int32_t value) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= values.size()) values.resize(static_cast<size_t>(index) + 1, 0);
  values[static_cast<size_t>(index)] = value;
}

}  // namespace tv
