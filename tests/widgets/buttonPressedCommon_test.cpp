// The plain press pulse: it only shrinks and grows back, ends exactly at rest,
// and sits on the title's buttons whose press runs its own handler.
#include "widgets/buttonPressedCommon.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

using CommonPulse = test::EngineFixture;

TEST_F(CommonPulse, ShrinksGrowsBackAndRestsAtOne) {
  auto* pulse = GameObject::Create("Button")->AddComponent<buttonPressedCommon>();
  Frames(1);
  pulse->ButtonPressed();
  Frames(1);
  EXPECT_EQ(pulse->animePhase, 1);
  EXPECT_LT(pulse->transform().localScale().x, 1.0f);
  Frames(3);
  EXPECT_EQ(pulse->animePhase, 2);
  // A second press while it grows shrinks it again from where it is.
  const float before = pulse->transform().localScale().x;
  pulse->ButtonPressed();
  Frames(1);
  EXPECT_EQ(pulse->animePhase, 1);
  EXPECT_LT(pulse->transform().localScale().x, before);
  Frames(20);
  EXPECT_EQ(pulse->animePhase, 0);
  EXPECT_EQ(pulse->transform().localScale(), (Vector3{1, 1, 1}));
}

class TitleButtonsPulse : public test::TitleFixture {
 protected:
  // Taps the button at `path` and looks one frame later: the pulse has begun.
  void ExpectPulse(const std::string& path, bool leavesTheScene = false) {
    SCOPED_TRACE(path);
    GameObject* button = At(path);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(path));
    auto* pulse = button->GetComponent<buttonPressedCommon>();
    ASSERT_NE(pulse, nullptr);
    Tap(path, 1);
    if (leavesTheScene) return;  // the scene reloads at the end of the frame
    EXPECT_LT(button->transform().localScale().x, 1.0f);
    Frames(20);
    EXPECT_EQ(button->transform().localScale(), (Vector3{1, 1, 1}));
  }
};

TEST_F(TitleButtonsPulse, SettingsAndPictureButtons) {
  OpenTitle();
  Tap("MainUI/SettingsButton");
  for (const char* s : {"MusicSwitch", "SoundSwitch", "LanguageSwitch"}) ExpectPulse(std::string("GameSetting/Card/") + s);
  Tap("GameSetting/Back");

  Tap("MainUI/PlayerButton");
  Tap("UserInfo/Card/Edit");
  ExpectPulse("UserInfo/Editor/Card/Pictures/Picture3");
  Tap("UserInfo/Editor/Card/Back");
  Tap("UserInfo/Back");

  Tap("MainUI/SettingsButton");
  ExpectPulse("GameSetting/Apply", true);
}

TEST_F(TitleButtonsPulse, IntroductionButtons) {
  PlayerPrefs::SetInt("NewGame", 1);
  OpenTitle();
  Frames(30);
  ExpectPulse("NewIntro/Card/OK");
  ExpectPulse("NewIntro/Card/Greeting/Start");
}

TEST_F(TitleButtonsPulse, TheBonusClaimPulsesAndSoundsOnce) {
  OpenTitle();
  animator()->SetBool("login_bonus", true);
  Frames(30);
  // With no effects loaded in this fixture, each request of an effect is one warning.
  const int before = CountLogged("SEPlay: no sound effect 15");
  ExpectPulse("LoginBonus/Card/Claim");
  EXPECT_EQ(CountLogged("SEPlay: no sound effect 15") - before, 1);
}

}  // namespace
}  // namespace tv
