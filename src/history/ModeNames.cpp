/*
 * Looks up a mode's English and Japanese names in a fixed table, with GameMode::Numbers standing
 * in for a mode that GameMode::Valid rejects.
 */
#include "history/ModeNames.h"

#include "play/LevelConfig.h"

namespace tv {

const ModeWords& ModeName(int mode) {
  static const ModeWords kNames[6] = {
      {"Digits", "すうじ"}, {"Pictures", "え"},        {"Cells", "マス"},
      {"Shapes", "かたち"}, {"Lit cells", "光るマス"}, {"Flash", "フラッシュ"},
  };
  return kNames[GameMode::Valid(mode) ? mode : GameMode::Numbers];
}

}  // namespace tv
