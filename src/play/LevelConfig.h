// One level's configuration, as a row of the level table gives it: the scene
// is built from it and GameManager takes it whole (GameManager::SetLevel).
#pragma once

#include <cstdint>
#include <vector>

namespace tv {

struct LevelConfig {
  bool challenge = false;
  std::int32_t level = 0;
  std::int32_t gameMode = 0;
  std::int32_t MaxRound = 0;
  std::int32_t MaxNum = 0;
  std::int32_t randomNum = 0;
  bool RepeatOk = false;
  bool RotateOk = false;
  std::vector<std::int32_t> RotateDegree;
  bool MirrorOK = false;
  bool MirrorMix = false;
  bool PlaceRotate = false;
  bool FlashGeo = false;
  std::int32_t gameLevel = 0;  // shape bundle 0..3, shape levels only
  // Seconds the question shows (each sweep, in the flash modes); the level
  // table leaves it at one second, practice picks its own.
  float showing = 1;
};

// The integer game mode of a level (`LevelConfig::gameMode`); any other value
// plays nothing. What a mode's row alone decides (for the scene builder, the
// level table's check, practice and the history) is answered here; what it
// does in play is its class in GameModes.cpp.
struct GameMode {
  static constexpr std::int32_t Numbers = 0;
  static constexpr std::int32_t Geometry = 1;
  static constexpr std::int32_t Place = 2;
  static constexpr std::int32_t Shape = 3;
  static constexpr std::int32_t MovementFlash = 4;
  static constexpr std::int32_t Flash = 5;
  static constexpr bool Valid(std::int32_t mode) { return mode >= Numbers && mode <= Flash; }
  // Whether a span test fits the mode: the shape mode shows one figure a question.
  static constexpr bool HasSpan(std::int32_t mode) { return Valid(mode) && mode != Shape; }
  // The answer is pressed on a grid of cells; every other mode fills a row of slots.
  static constexpr bool Grid(std::int32_t mode) { return mode == Place || mode == MovementFlash; }
  // What the keys and slots show: digits, or pictures (a flash level shows either).
  static constexpr bool Digits(const LevelConfig& row) {
    return row.gameMode == Numbers || (row.gameMode == Flash && !row.FlashGeo);
  }
  static constexpr bool Pictures(const LevelConfig& row) {
    return row.gameMode == Geometry || (row.gameMode == Flash && row.FlashGeo);
  }
  // How many items a question shows and how many values it draws them from:
  // the shape mode plays one item of its four variants whatever the row says.
  static constexpr std::int32_t ShapeVariants = 4;
  static constexpr std::int32_t Items(std::int32_t mode, std::int32_t maxNum) { return mode == Shape ? 1 : maxNum; }
  static constexpr std::int32_t Values(std::int32_t mode, std::int32_t randomNum) {
    return mode == Shape ? ShapeVariants : randomNum;
  }
  static constexpr std::int32_t Items(const LevelConfig& row) { return Items(row.gameMode, row.MaxNum); }
  static constexpr std::int32_t Values(const LevelConfig& row) { return Values(row.gameMode, row.randomNum); }
};

}  // namespace tv
