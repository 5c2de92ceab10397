/*
 * Reads the level table from JSON into LevelConfig rows, checks them against the game's rules and
 * finds rows by number. Load reads the file and hands its text to Parse, which stops at the first
 * malformed field. Check works on a parsed table and gathers the broken rules instead of stopping
 * at one. Parse judges only structure and type, so a table it returns can still hold values that
 * Check reports.
 */
#include "play/LevelTable.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/storage/Storage.h"

namespace tv {
namespace {

using nlohmann::json;

// An absent key counts as success and leaves `out` untouched, so the default from LevelConfig
// stands.
bool ReadField(const json& row, const char* key, bool& out, std::string& error) {
  auto it = row.find(key);
  if (it == row.end()) return true;
  if (!it->is_boolean()) {
    error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadField(const json& row, const char* key, std::int32_t& out, std::string& error, bool required = false) {
  auto it = row.find(key);
  if (it == row.end()) {
    if (required) error = std::string("\"") + key + "\" is missing";
    return !required;
  }
  // Compared as 64 bits, so that 3000000000 is refused instead of being cut to 32 bits; 2.0 is
  // refused too, as the parser holds it as a float.
  if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
    error = std::string("\"") + key + "\" must be a whole number";
    return false;
  }
  out = it->get<std::int32_t>();
  return true;
}

bool ReadField(const json& row, const char* key, std::vector<std::int32_t>& out, std::string& error) {
  auto it = row.find(key);
  if (it == row.end()) return true;
  if (!it->is_array()) {
    error = std::string("\"") + key + "\" must be a list of whole numbers";
    return false;
  }
  out.clear();
  for (const auto& v : *it) {
    if (!v.is_number_integer()) {
      error = std::string("\"") + key + "\" must be a list of whole numbers";
      return false;
    }
    out.push_back(v.get<std::int32_t>());
  }
  return true;
}

// `index` counts from zero and the text from one: index 4 holding challenge 2 gives "row 5
// (challenge 2)".
std::string RowName(size_t index, const LevelConfig& c) {
  return "row " + std::to_string(index + 1) + " (" + (c.challenge ? "challenge " : "level ") +
         std::to_string(c.level) + ")";
}

}  // namespace

std::optional<LevelTable> LevelTable::Parse(const std::string& text, std::string& error) {
  // With exceptions switched off, bad JSON comes back as a discarded value, which has to be tested
  // for before the document is used.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array()) {
    error = "the level table must be a JSON object with a list \"rows\"";
    return std::nullopt;
  }
  LevelTable table;
  size_t index = 0;
  for (const json& row : doc["rows"]) {
    ++index;
    LevelConfig c;
    std::string why;
    bool ok = row.is_object();
    if (!ok) why = "not an object";
    // The chain stops at the first field that fails, so `why` tells of that one and the later
    // fields are not read.
    ok = ok && ReadField(row, "challenge", c.challenge, why) && ReadField(row, "level", c.level, why, true) &&
         ReadField(row, "gameMode", c.gameMode, why, true) && ReadField(row, "MaxRound", c.MaxRound, why, true) &&
         ReadField(row, "MaxNum", c.MaxNum, why, true) && ReadField(row, "randomNum", c.randomNum, why, true) &&
         ReadField(row, "RepeatOk", c.RepeatOk, why) && ReadField(row, "RotateOk", c.RotateOk, why) &&
         ReadField(row, "RotateDegree", c.RotateDegree, why) && ReadField(row, "MirrorOK", c.MirrorOK, why) &&
         ReadField(row, "MirrorMix", c.MirrorMix, why) && ReadField(row, "PlaceRotate", c.PlaceRotate, why) &&
         ReadField(row, "FlashGeo", c.FlashGeo, why) && ReadField(row, "gameLevel", c.gameLevel, why);
    if (!ok) {
      error = "row " + std::to_string(index) + ": " + why;
      return std::nullopt;
    }
    table.rows_.push_back(std::move(c));
  }
  return table;
}

std::optional<LevelTable> LevelTable::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!Storage::ReadAllText(path, text, &error)) return std::nullopt;
  auto table = Parse(text, error);
  // Parse can name only the row, so the path is put in front here.
  if (!table) error = path + ": " + error;
  return table;
}

// Looks beside the running program, found through Linux's /proc/self/exe, and falls back to the
// source tree when that link can't be read or no table lies there. The error_code overloads report
// a failed look-up without throwing.
std::string LevelTable::DefaultPath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto beside = exe.parent_path() / "data" / "levels.json";
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
  return std::string(TOLVANE_SOURCE_DIR) + "/data/levels.json";
}

std::vector<std::string> LevelTable::Check(int maxLevel, int maxChallenge, const ContentLimits& limits) const {
  std::vector<std::string> problems;
  std::map<int, int> levelsSeen, challengesSeen;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const LevelConfig& c = rows_[i];
    auto fail = [&](const std::string& rule) { problems.push_back(RowName(i, c) + ": " + rule); };
    const int mode = c.gameMode;
    const int items = GameMode::Items(c);
    const int values = GameMode::Values(c);

    if (!GameMode::Valid(mode)) fail("gameMode must be 0 to 5");
    if (c.MaxRound < 1) fail("MaxRound must be at least 1");
    if (items < 1) fail("MaxNum must be at least 1");
    if (values < 1) fail("randomNum must be at least 1");
    // Without repeats each item needs a value of its own, and rotation takes away one value above
    // 6 and another above 9: randomNum 10 with RotateOk leaves 8, so MaxNum 9 fails.
    if (!c.RepeatOk) {
      int allowed = values;
      if (c.RotateOk) allowed -= (values > 6 ? 1 : 0) + (values > 9 ? 1 : 0);
      if (allowed < items) {
        fail("without RepeatOk the " + std::to_string(allowed) + " allowed values cannot fill " +
             std::to_string(items) + " items");
      }
    }
    if (c.RotateOk && c.RotateDegree.empty()) fail("RotateOk needs at least one angle in RotateDegree");
    if (c.RotateOk && mode == GameMode::MovementFlash && c.RotateDegree.size() > 1) fail("MovementFlash turns by one angle at most");
    if (mode == GameMode::MovementFlash && c.RepeatOk) fail("MovementFlash never repeats a cell (RepeatOk)");
    // Place is exempt, which leaves it the grids of 16 and 25 cells; MovementFlash is not, so of
    // the grid sizes below only 9 passes for it.
    if (mode != GameMode::Place && GameMode::Valid(mode) && values > 10) {
      fail("modes judged as texts keep randomNum at most 10, so every value is one character");
    }
    if (GameMode::Digits(c) && values > 10) fail("digit modes have at most 10 keys");
    if (GameMode::Pictures(c) && limits.geometryPictures >= 0 && values > limits.geometryPictures) {
      fail("randomNum exceeds the " + std::to_string(limits.geometryPictures) + " pictures");
    }
    if (GameMode::Grid(mode) && values != 9 && values != 16 && values != 25) {
      fail("grid modes need a square grid of 9, 16 or 25 cells");
    }
    if (mode == GameMode::Shape) {
      // The bundle number is checked first because it indexes shapeFamilies, which has four
      // entries; a limit of -1 skips the family rule.
      if (c.gameLevel < 0 || c.gameLevel > 3) {
        fail("gameLevel must name shape bundle 0 to 3");
      } else if (int families = limits.shapeFamilies[c.gameLevel]; families >= 0 && c.MaxRound > families) {
        fail("MaxRound exceeds the " + std::to_string(families) + " families of shape bundle " +
             std::to_string(c.gameLevel));
      }
    }
    // Levels and challenges are counted apart, so both may hold a number 3. Only numbers in range
    // are counted, and each row after the first with the same number is reported.
    auto& seen = c.challenge ? challengesSeen : levelsSeen;
    int max = c.challenge ? maxChallenge : maxLevel;
    if (c.level < 1 || c.level > max) {
      fail(std::string(c.challenge ? "challenge" : "level") + " number must be 1 to " + std::to_string(max));
    } else if (seen[c.level]++ > 0) {
      fail(std::string(c.challenge ? "challenge" : "level") + " number appears twice");
    }
  }
  for (int n = 1; n <= maxLevel; ++n) {
    if (!levelsSeen.count(n)) problems.push_back("level " + std::to_string(n) + " has no row");
  }
  for (int n = 1; n <= maxChallenge; ++n) {
    if (!challengesSeen.count(n)) problems.push_back("challenge " + std::to_string(n) + " has no row");
  }
  return problems;
}

// Returns the first matching row, or null if there is none. The pointer leads into rows_, so it
// must not outlive this table.
const LevelConfig* LevelTable::Level(int number) const {
  for (const auto& r : rows_) {
    if (!r.challenge && r.level == number) return &r;
  }
  return nullptr;
}

const LevelConfig* LevelTable::Challenge(int number) const {
  for (const auto& r : rows_) {
    if (r.challenge && r.level == number) return &r;
  }
  return nullptr;
}

}  // namespace tv
