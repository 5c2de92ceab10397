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

}  // namespace tv
