// The full-screen house advert: its countdown, the close control, closing by
// itself when asked, and that it takes the taps meant for the scene below.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "support/AdsTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

// Drives the full-screen advert by counted frames, sixty to a second, so that each check falls on
// a known moment of its run. A helper hands each test an advert that is already loaded; the test
// then shows it, runs frames, and looks at the view or at the events raised. Options are set
// before the advert is loaded, and tests that leave them alone run on the defaults.
class HouseAdvert : public test::AdsFixture {
 protected:
  std::shared_ptr<FullScreenAd> LoadedAdvert(bool rewarded) {
    std::shared_ptr<FullScreenAd> advert;
    if (rewarded) {
      advert = std::make_shared<RewardedAd>("unit");
    } else {
      advert = std::make_shared<InterstitialAd>("unit");
    }
    advert->LoadAd(AdRequest::Builder().Build());
    // Thirty-one frames cover the default load delay and the one further frame in which the loaded
    // event is handed over.
    Frames(31);
    // An ASSERT cannot be used here, since it returns without a value and this helper returns the
    // advert.
    EXPECT_TRUE(advert->IsLoaded());
    return advert;
  }
};

TEST_F(HouseAdvert, CountsDownWholeSecondsThenWaitsToBeClosed) {
  struct Case {
    bool rewarded;
    const char* counting;
    const char* done;
  };
  for (Case c : {Case{true, "Your reward in", "Reward earned!"}, Case{false, "This advert ends in", "Thanks for watching!"}}) {
    SCOPED_TRACE(c.counting);
    AdsOptions options;
    options.advertSeconds = 3;
    UseOptions(options);
    auto advert = LoadedAdvert(c.rewarded);
    advert->Show();
    Frames(1);
    ASSERT_TRUE(FullScreenShown());
    Text* countdown = View()->countdown();
    EXPECT_EQ(View()->caption()->text(), c.counting);
    EXPECT_EQ(countdown->text(), "3");
    // The countdown rounds the time left up to whole seconds. At frame 61, 119 frames or 1.98
    // seconds remain, shown as 2; at frame 179 a single frame remains, still shown as 1; at frame
    // 180 the text goes empty.
    Frames(60);
    EXPECT_EQ(countdown->text(), "2");
    Frames(60);
    EXPECT_EQ(countdown->text(), "1");
    Frames(58);
    EXPECT_EQ(countdown->text(), "1");
    Frames(1);  // three seconds after the show, to the frame
    EXPECT_EQ(countdown->text(), "");
    EXPECT_EQ(View()->caption()->text(), c.done);
    Frames(10 * 60);
    EXPECT_TRUE(FullScreenShown());
    Tap(*View()->closeButton()->gameObject());
    EXPECT_FALSE(FullScreenShown());
  }
}

TEST_F(HouseAdvert, ClosingEarlyEndsItWithoutAReward) {
  auto rewarded = std::static_pointer_cast<RewardedAd>(LoadedAdvert(true));
  int rewards = 0, closes = 0;
  rewarded->OnUserEarnedReward += [&](void*, const Reward&) { ++rewards; };
  rewarded->OnAdClosed += [&](void*, const EventArgs&) { ++closes; };
  rewarded->Show();
  // The close comes 1.5 seconds in, before the end. The ten seconds that follow would reveal a
  // countdown that went on running after the close and still gave the reward.
  Frames(90);
  Tap(*View()->closeButton()->gameObject());
  Frames(10 * 60);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(FullScreenShown());
}

TEST_F(HouseAdvert, ClosesItselfAtTheEndWhenAsked) {
  AdsOptions options;
  options.advertSeconds = 1;
  options.autoClose = true;
  UseOptions(options);
  auto rewarded = std::static_pointer_cast<RewardedAd>(LoadedAdvert(true));
  std::string order;
  rewarded->OnUserEarnedReward += [&](void*, const Reward&) { order += "reward "; };
  rewarded->OnAdClosed += [&](void*, const EventArgs&) { order += "closed"; };
  rewarded->Show();
  Frames(59);
  EXPECT_TRUE(FullScreenShown());
  Frames(1);
  EXPECT_FALSE(FullScreenShown());
  // The view goes in frame 60, but its events are handled one frame later, with the reward ahead
  // of the close.
  Frames(1);
  EXPECT_EQ(order, "reward closed");
}

TEST_F(HouseAdvert, TakesTheTapsMeantForTheSceneBelow) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* below = GameObject::Create("Below", canvas);
  below->transform().SetSize(400, 400);
  below->AddComponent<Image>();
  int clicks = 0;
  below->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });

  auto advert = LoadedAdvert(false);
  advert->Show();
  Frames(1);
  Tap(*below);
  EXPECT_EQ(clicks, 0);
  // With the advert gone, the same tap must get through. This shows that the earlier zero came
  // from the advert and not from a button that could not be hit.
  Tap(*View()->closeButton()->gameObject());
  Tap(*below);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tv
