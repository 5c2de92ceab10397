// GoogleAds: its start hook starts the SDK with the configured application
// identifier and puts up a banner that later scenes keep.
#include <gtest/gtest.h>

#include "ads/GoogleAds.h"
#include "base/ConfigKeys.h"
#include "support/AdsTestSupport.h"
#include "platform/core/Config.h"
#include "platform/core/Scene.h"

namespace tv {
namespace {

using GoogleAdsTest = test::AdsFixture;

TEST_F(GoogleAdsTest, StartsTheSdkAndPutsUpABannerThatStays) {
  Config::Set(AdKeys::kAppId, "ca-app-pub-test~42");
  Config::Set(AdKeys::kBannerUnit, "unit-banner");
  SceneManager::Register("Title", -1, [](Scene&) { GameObject::Create("Ads")->AddComponent<GoogleAds>(); });
  SceneManager::Register("Plain", -1, [](Scene&) { GameObject::Create("Nothing"); });
  LoadScene("Title");
  Frames(1);
  EXPECT_TRUE(MobileAds::initialized());
  EXPECT_EQ(MobileAds::applicationId(), "ca-app-pub-test~42");
  Frames(30);
  EXPECT_FALSE(BannerShown());
  Frames(1);  // the frame after the half second from the start hook
  EXPECT_TRUE(BannerShown());
  LoadScene("Plain");
  EXPECT_TRUE(BannerShown());
}

TEST_F(GoogleAdsTest, EveryVisitToTheTitleKeepsTheOneBanner) {
  Config::Set(AdKeys::kBannerUnit, "unit-banner");
  SceneManager::Register("Title", -1, [](Scene&) { GameObject::Create("Ads")->AddComponent<GoogleAds>(); });
  SceneManager::Register("Plain", -1, [](Scene&) { GameObject::Create("Nothing"); });
  for (int visit = 0; visit < 4; ++visit) {
    LoadScene("Title");
    Frames(40);
    EXPECT_TRUE(BannerShown()) << visit;
    LoadScene("Plain");
    Frames(1);
  }
  EXPECT_EQ(SimulatedAds::Running()->bannerCount(), 1u);
  EXPECT_TRUE(BannerShown());
}

TEST_F(GoogleAdsTest, MissingIdentifiersAreLoggedAndPlayGoesOn) {
  SceneManager::Register("Title", -1, [](Scene&) { GameObject::Create("Ads")->AddComponent<GoogleAds>(); });
  LoadScene("Title");
  Frames(60);
  EXPECT_TRUE(Logged("Adverts: no application identifier is set"));
  EXPECT_FALSE(BannerShown());  // no unit: the load fails
}

}  // namespace
}  // namespace tv
