// The game's outgoing links, as keys of the settings file (Config): its store
// pages, its social pages, and the store pages of the studio's other game,
// Mardle. They are the game's, so they live here and not in the engine layer.
#pragma once

namespace tv {

struct GameLinks {
  static constexpr const char* kStoreAndroid = "storePageAndroid";
  static constexpr const char* kStoreIos = "storePageIos";
  static constexpr const char* kSocialJa = "socialPageJapanese";
  static constexpr const char* kSocialEn = "socialPageEnglish";
  static constexpr const char* kMardleAndroid = "mardleStorePageAndroid";
  static constexpr const char* kMardleIos = "mardleStorePageIos";
};

}  // namespace tv
