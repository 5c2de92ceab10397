// The game's keys in the settings file (Config): where the content comes
// from, the advert identifiers and the outgoing links. The engine reads the
// file but knows none of these; they are the game's.
#pragma once

namespace tv {

struct ContentKeys {
  static constexpr const char* kBaseUrl = "contentBaseUrl";
};

struct AdKeys {
  static constexpr const char* kAppId = "adsApplicationId";
  static constexpr const char* kBannerUnit = "adsBannerUnitId";
  static constexpr const char* kInterstitialUnit = "adsInterstitialUnitId";
  static constexpr const char* kRewardedUnit = "adsRewardedUnitId";
};

// Its store pages, its social pages, and the store pages of the studio's
// other game, Mardle.
struct GameLinks {
  static constexpr const char* kStoreAndroid = "storePageAndroid";
  static constexpr const char* kStoreIos = "storePageIos";
  static constexpr const char* kSocialJa = "socialPageJapanese";
  static constexpr const char* kSocialEn = "socialPageEnglish";
  static constexpr const char* kMardleAndroid = "mardleStorePageAndroid";
  static constexpr const char* kMardleIos = "mardleStorePageIos";
};

}  // namespace tv
