// The level scene's interstitial: each scene loads its own, and leaving the
// result by Retry, Retry, Next asks each level scene's advert to show once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad.h"
#include "platform/ads/AdsTestSupport.h"
#include "platform/core/Config.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace tv {
namespace {

class AdTest : public test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    Config::Set(Config::kAdsInterstitialUnit, "unit-interstitial");
    for (int level : {1, 2}) {
      SceneManager::Register("Level" + std::to_string(level), level, [](Scene&) {
        GameObject* controller = GameObject::Create("GameManager");
        controller->SetTag("GameController");
        controller->AddComponent<ad>();
      });
    }
  }

  ad* SceneAdvert() const { return GameObject::FindWithTag("GameController")->GetComponent<ad>(); }

  // What the result screen's buttons do: show the advert, then leave.
  void Leave(int nextLevel) {
    SceneAdvert()->interstitial->Show();
    SceneManager::LoadScene(nextLevel);
    Frames(1);
  }

  // Keeps each scene's advert, so that its events can still be counted after
  // the scene has gone.
  void Watch() {
    seen.push_back(SceneAdvert()->interstitial);
    openings.push_back(0);
    size_t i = openings.size() - 1;
    seen.back()->OnAdOpening += [this, i](void*, const EventArgs&) { ++openings[i]; };
  }

  std::vector<std::shared_ptr<InterstitialAd>> seen;
  std::vector<int> openings;
};

TEST_F(AdTest, RetryRetryNextShowsEachLevelScenesOwnAdvertOnce) {
  LoadScene("Level1");
  for (int next : {1, 1, 2}) {
    Frames(1);  // the start hook: a new advert, loading
    Watch();
    Frames(40);
    ASSERT_TRUE(seen.back()->IsLoaded());
    Leave(next);
    EXPECT_TRUE(FullScreenShown());  // over the next scene while it starts
    Frames(1);
    Tap(*View()->closeButton()->gameObject());
  }
  Frames(1);
  Watch();
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(seen[i], seen[j]) << "each scene loads its own";
  }
  EXPECT_EQ(openings, (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(AdTest, LeavingBeforeTheAdvertHasLoadedShowsNothing) {
  LoadScene("Level1");
  Frames(5);
  Leave(2);
  Frames(60);
  EXPECT_FALSE(FullScreenShown());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
}

}  // namespace
}  // namespace tv
