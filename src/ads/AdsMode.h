// The provider behaviours that --ads off|fail|ok chooses.
#pragma once

#include <optional>
#include <string_view>

#include "platform/ads/MobileAds.h"

namespace tv {

// "ok": adverts load and show; "fail": every load fails; "off": no adverts at
// all. Anything else gives nothing, for the command line to report.
std::optional<AdsOptions> ParseAdsMode(std::string_view mode);

}  // namespace tv
