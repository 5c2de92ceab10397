// The player record: everything the game remembers about the player, stored
// as one line of compact JSON with the keys in the order of the fields below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct SaveData {
  std::int32_t gameMaxLevel = 0;
  std::int32_t playerLevel = 0;
  std::vector<std::int32_t> star;
  std::int64_t point = 0;
  std::int64_t curretMonthPoint = 0;
  std::int64_t lastMonthPoint = 0;
  std::int64_t bestMonthPoint = 0;
  std::int32_t currentMonth = 0;
  std::int32_t currentYear = 0;
  std::int32_t currentDate = 0;
  std::int32_t loginDate = 0;
  std::int32_t bestMonth = 0;
  std::int32_t bestYear = 0;
  std::string playerName;
  std::int32_t playerPicture = 0;
  std::int32_t challengeMaxLevel = 0;
  std::vector<std::int32_t> challengeStar;
  std::vector<std::int32_t> challengeOpen;
  std::int32_t music = 0;
  std::int32_t se = 0;
  std::int32_t language = 0;

  // Compact one-line JSON, keys in declaration order. A name that is not
  // valid UTF-8 has its bad bytes replaced, so the file stays valid JSON.
  std::string ToJson() const;
  // Keys in any order; a missing key or a value of the wrong type reads as
  // zero (empty), unknown keys are ignored. Nothing when the text is not a
  // JSON object at all.
  static std::optional<SaveData> FromJson(const std::string& text);
};

// Safe access to the per-level arrays: an index outside reads 0; a write
// outside grows the array with zeros first. Negative indices are ignored.
std::int32_t ValueAt(const std::vector<std::int32_t>& values, int index);
void SetValueAt(std::vector<std::int32_t>& values, int index, std::int32_t value);

}  // namespace tv
