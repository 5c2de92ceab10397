// The level's pause: opened by its button, Escape or the back key; time
// stands still and the keys take nothing while it is open; Resume goes on
// where the round stood, Retry and Home leave the level the way the result
// panel's buttons do.
#include <gtest/gtest.h>

#include "base/ConfigKeys.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/ads/HouseAdView.h"
#include "platform/core/Config.h"
#include "platform/core/Time.h"
#include "play/PauseMenu.h"
#include "support/PlayFixture.h"

namespace tv::test {
namespace {

class Pause : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    Config::Set(AdKeys::kInterstitialUnit, "unit-interstitial");
    SceneManager::Register("Title", 101, [](Scene&) { GameObject::Create("TitleMarker"); });
  }
  PauseMenu* pause() const { return gm->gameObject()->GetComponent<PauseMenu>(); }
  bool DialogShown() const { return pause()->dialog->activeInHierarchy(); }
  GameObject* DialogButton(const char* name) const { return pause()->dialog->FindChild("Card")->FindChild(name); }
};

TEST_F(Pause, EachOpenerStopsTimeAndKeysUntilResumed) {
  struct Case {
    const char* how;
    SDL_Keycode key;  // 0: the on-screen button
  } cases[] = {{"button", 0}, {"Escape", SDLK_ESCAPE}, {"back key", SDLK_AC_BACK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Load(Row(GameMode::Numbers, 3, 10, 2));
    StartPlay();
    ToAnswer();
    if (c.key) {
      Key(c.key);
    } else {
      TapNamed("PauseButton");
    }
    ASSERT_TRUE(pause()->paused());
    EXPECT_TRUE(DialogShown());
    const float left = gm->totalTime;
    const std::string gauge = gm->gageTime->text();
    Frames(120);
    EXPECT_EQ(gm->totalTime, left);
    EXPECT_EQ(gm->gageTime->text(), gauge);
    // Taps land on the dialog's backdrop, keys are held back.
    TapNamed("Key1");
    Key(SDLK_2);
    EXPECT_EQ(bm->NumCount, 0);
    if (c.key) {
      Key(c.key);
    } else {
      Tap(DialogButton("Resume"));
    }
    EXPECT_FALSE(pause()->paused());
    EXPECT_FALSE(DialogShown());
    Frames(30);
    EXPECT_NEAR(gm->totalTime, left - 0.5f, 1e-3f);
    Enter(1);
    EXPECT_EQ(bm->NumCount, 1);
  }
}

TEST_F(Pause, TheStartPanelAndCountdownStandStillToo) {
  Load(Row(GameMode::Numbers, 3, 10, 2));
  StepUntil([] { return GameObject::Find("StartButton") != nullptr; }, 5);
  TapNamed("StartButton");
  Frames(10);  // in the black-out
  Key(SDLK_ESCAPE);
  Frames(400);  // far longer than the black-out and the countdown
  EXPECT_FALSE(gm->QusstionCountDownOK);
  EXPECT_NE(GameObject::Find("StartPanel"), nullptr);
  Key(SDLK_ESCAPE);
  StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
}

TEST_F(Pause, HomeAndRetryLeaveAsTheResultButtonsDoWithTheClockRunning) {
  struct Case {
    const char* button;
    const char* marker;  // an object of the scene that loads
  } cases[] = {{"Home", "TitleMarker"}, {"Retry", "StartPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Load(Row(GameMode::Numbers, 3, 10, 2));
    StartPlay();  // the level's interstitial has loaded by now
    TapNamed("PauseButton");
    Tap(DialogButton(c.button));
    Frames(1);
    EXPECT_NE(GameObject::Find(c.marker), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The interstitial that the level loaded is shown on the way out.
    SimulatedAds* ads = SimulatedAds::Running();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->view()->fullScreen()->activeInHierarchy());
    ads->CloseFullScreen();
    Frames(2);
  }
}

TEST_F(Pause, NotOverTheResultPanel) {
  Load(Row(GameMode::Numbers, 3, 10, 1));
  StartPlay();
  ToAnswer();
  Confirm();
  NextRound();
  StepUntil([] { return GameObject::FindWithTag("Result") != nullptr; }, 10);
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(pause()->paused());
  EXPECT_EQ(GameObject::Find("PauseButton"), nullptr);
}

}  // namespace
}  // namespace tv::test
