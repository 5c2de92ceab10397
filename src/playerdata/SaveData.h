// The player record: everything the game remembers about the player, stored
// as one line of compact JSON with the keys in the order of the fields below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// The largest record the game can hold: counts beyond these come from a
// damaged or hand-made file and are cut before anything is allocated.
struct SaveLimits {
  std::int32_t levels = 0;
  std::int32_t challenges = 0;
  int nameLength = 0;  // in code points
  // The game's own sizes (its level table and the name entry's limit).
  static SaveLimits Game();
};

struct SaveData {
  // The name entry's limit, in code points; a longer stored name is cut.
  static constexpr int kNameLimit = 10;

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

  // The record when the text is not damaged (clamped or not); see ParseSave.
  static std::optional<SaveData> FromJson(const std::string& text);
};

struct ParsedSave {
  // Nothing when the text is damaged: not a JSON object, or a known key
  // holding a value of the wrong type (a string, a fraction, a nested value).
  std::optional<SaveData> record;
  // Some value lay outside its range (a count or array beyond the limits,
  // a negative level or total, a name beyond its length) and was cut.
  bool clamped = false;
  std::string problem;  // what was wrong, for the log
};
// Keys in any order; a missing key reads as zero (empty; the player level as
// 1), unknown keys are ignored, an integral number written as 4321.0 reads as 4321.
ParsedSave ParseSave(const std::string& text, const SaveLimits& limits = SaveLimits::Game());

// Safe access to the per-level arrays: an index outside reads 0; a write
// outside grows the array with zeros first. Negative indices are ignored.
std::int32_t ValueAt(const std::vector<std::int32_t>& values, int index);
void SetValueAt(std::vector<std::int32_t>& values, int index, std::int32_t value);

// a + b for point totals, held at the int64 bounds instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);

}  // namespace tv
