// The level table (data/levels.json): one row per level and challenge with
// the level configuration its scene is built from. The game refuses a table
// that breaks a rule, naming the row and the rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/LevelConfig.h"

namespace tv {

// What the content offers; -1 where not known yet (rules that need it are skipped).
struct ContentLimits {
  int geometryPictures = -1;
  int shapeFamilies[4] = {-1, -1, -1, -1};
};

class LevelTable {
 public:
  // Parses the table; on a malformed file or a row with a field of the wrong
  // type returns nothing and sets `error`.
  static std::optional<LevelTable> Parse(const std::string& json, std::string& error);
  static std::optional<LevelTable> Load(const std::string& path, std::string& error);
  // The shipped table (data/levels.json beside the executable or in the source tree).
  static std::string DefaultPath();

  // Every broken rule, one line each: "row N (level L): <rule>".
  std::vector<std::string> Check(int maxLevel, int maxChallenge, const ContentLimits& limits) const;

  const std::vector<LevelConfig>& rows() const { return rows_; }
  const LevelConfig* Level(int number) const;
  const LevelConfig* Challenge(int number) const;

 private:
  std::vector<LevelConfig> rows_;
};

}  // namespace tv
