// MobileAds: the SDK-wide settings, kept for the provider to read.
#include "platform/ads/MobileAds.h"

#include "platform/core/Log.h"

namespace tv {
namespace {
// Keeps the SDK-wide settings in one process-wide object that the static methods write and the
// adverts and provider read when they need them.
struct State {
  bool initialized = false;
  std::string applicationId;
  AdsOptions options;
};
State& Get() {
  // Built on first use, so Configure works before any engine exists, and the settings outlast each
  // provider.
  static State state;
  return state;
}
}  // namespace

void MobileAds::Initialize(const std::string& applicationId) {
  if (applicationId.empty()) Log::Warning("Adverts: no application identifier is set");
  Get().initialized = true;
  Get().applicationId = applicationId;
}

bool MobileAds::initialized() { return Get().initialized; }
const std::string& MobileAds::applicationId() { return Get().applicationId; }
void MobileAds::Configure(const AdsOptions& options) { Get().options = options; }
const AdsOptions& MobileAds::options() { return Get().options; }

}  // namespace tv
