// The level scene's interstitial, left through a real result panel: each scene
// loads its own advert, and leaving by Retry, Retry, Next and Home asks each
// level scene's advert to show once, with the simulated provider running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad.h"
#include "base/ConfigKeys.h"
#include "platform/ads/HouseAdView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Config.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "support/ResultFixture.h"
#include "scenes/LevelScene.h"

namespace tv {
namespace {

class AdLeaving : public test::ResultFixture {
 protected:
  void SetUp() override {
    MobileAds::Configure(options);
    ResultFixture::SetUp();
    Config::Set(AdKeys::kInterstitialUnit, "unit-interstitial");
    SceneManager::Register("Level6", 6, [](Scene&) { BuildLevelScene(Level(6, 10)); });
    SceneManager::Register("Title", 101, [](Scene&) { GameObject::Create("TitleMarker"); });
  }
  void TearDown() override {
    ResultFixture::TearDown();
    MobileAds::Configure(AdsOptions{});
  }

  ad* SceneAdvert() const { return GameObject::FindWithTag("GameController")->GetComponent<ad>(); }
  static bool FullScreenShown() {
    SimulatedAds* provider = SimulatedAds::Running();
    return provider && provider->view() && provider->view()->fullScreen()->activeInHierarchy();
  }

  // Keeps the scene's advert, so that its openings can still be counted after
  // the scene has gone.
  void Watch() {
    seen.push_back(SceneAdvert()->interstitial);
    openings.push_back(0);
    size_t i = openings.size() - 1;
    seen.back()->OnAdOpening += [this, i](void*, const EventArgs&) { ++openings[i]; };
  }

  // A rank-C result of the scene loaded now (Next and Retry), `button`
  // pressed, and the black-out run until the scene changes with `line`.
  void PressOnResult(const std::string& button, const std::string& line) {
    EndLevel(7, 20);
    UntilButtons();
    Frames(20);
    const int before = CountLogged(line);
    TapNamed(button);
    StepUntil([&] { return CountLogged(line) > before; }, 120);
    Frames(1);
  }
  static Button* CloseButton() { return SimulatedAds::Running()->view()->closeButton(); }

  AdsOptions options;
  std::vector<std::shared_ptr<InterstitialAd>> seen;
  std::vector<int> openings;
};

TEST_F(AdLeaving, RetryRetryNextHomeShowEachLevelScenesOwnAdvertOnce) {
  Load(Level(5, 10));
  const struct {
    const char* button;
    const char* line;
  } leaves[] = {{"RetryButton", "Retry pressed!"},
                {"RetryButton", "Retry pressed!"},
                {"NextButton", "Next Button Pressed"},
                {"HomeButton", "Home Button Pressed"}};
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.button);
    Watch();
    PressOnResult(leave.button, leave.line);
    EXPECT_TRUE(FullScreenShown()) << "over the next scene while it starts";
    Tap(CloseButton()->gameObject());
    EXPECT_FALSE(FullScreenShown());
  }
  EXPECT_NE(GameObject::Find("TitleMarker"), nullptr);
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]) << "each scene loads its own";
  }
  EXPECT_EQ(openings, (std::vector<int>{1, 1, 1, 1}));
}

class AdNotLoaded : public AdLeaving {
 protected:
  void SetUp() override {
    options.loadDelay = 1000;  // still loading when the player leaves
    AdLeaving::SetUp();
  }
};

TEST_F(AdNotLoaded, LeavingBeforeTheAdvertHasLoadedShowsNothing) {
  Load(Level(5, 10));
  Watch();
  PressOnResult("NextButton", "Next Button Pressed");
  Frames(60);
  EXPECT_FALSE(FullScreenShown());
  EXPECT_EQ(openings, (std::vector<int>{0}));
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 6);
}

}  // namespace
}  // namespace tv
