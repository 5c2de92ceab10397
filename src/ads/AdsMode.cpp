// ParseAdsMode: the three command-line modes as provider options.
#include "ads/AdsMode.h"

namespace tv {

std::optional<AdsOptions> ParseAdsMode(std::string_view mode) {
  AdsOptions options;
  if (mode == "ok") return options;
  if (mode == "fail") {
    options.failLoad = true;
    return options;
  }
  if (mode == "off") {
    options.enabled = false;
    return options;
  }
  return std::nullopt;
}

}  // namespace tv
