#include "history/ModeNames.h"

namespace tv {

const ModeWords& ModeName(int mode) {
  static const ModeWords kNames[6] = {
      {"Digits", "すうじ"}, {"Pictures", "え"},        {"Cells", "マス"},
      {"Shapes", "かたち"}, {"Lit cells", "光るマス"}, {"Flash", "フラッシュ"},
  };
  return kNames[mode >= 0 && mode < 6 ? mode : 0];
}

}  // namespace tv
