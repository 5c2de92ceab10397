// Every page and overlay of the title screen in both languages, as a player
// walks them: nothing overlaps, everything sits inside its card, no control
// lies where the advert banner shows. Screenshots go to <build>/shots/title/.
#include <filesystem>

#include "base/ConfigKeys.h"
#include "platform/core/Config.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "platform/device/Device.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/ScreenCheck.h"
#include "support/TitleFixture.h"

namespace tv::test {
namespace {

class TitleScreens : public TitleFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    Device::SetSystemLanguage(std::nullopt);
    TitleFixture::TearDown();
  }

  void Look(const std::string& page) {
    const std::string name = page + (GetParam() ? "_ja" : "_en");
    std::string dir = std::string(TOLVANE_BINARY_DIR) + "/shots";
    std::filesystem::create_directories(dir + "/title");
    Shot("title/" + name);
    for (const std::string& fault : LayoutFaults()) ADD_FAILURE() << name << ": " << fault;
  }
};

TEST_P(TitleScreens, NoPageOverlaps) {
  Device::SetSystemLanguage(GetParam() ? SystemLanguage::Japanese : SystemLanguage::English);
  PlayerPrefs::SetInt("NewGame", 1);
  OpenTitle([this](SaveData& s) {
    s.language = GetParam() ? 1 : 0;
    s.playerLevel = 12;
    for (int i = 1; i < 12; ++i) s.star[static_cast<size_t>(i)] = 1 + i % 3;
    s.challengeOpen.assign(16, 0);
    s.challengeOpen[1] = 1;
  });
  Frames(30);
  Look("intro");
  Tap("NewIntro/Card/OK");
  Look("greeting");
  Tap("NewIntro/Card/Greeting/Start");
  Look("main");
  Tap("MainUI/StagesButton");
  Look("stages");
  Tap("StageSelect/Grid/Stage1");
  Look("levels");
  Tap("StageSelect/LevelPanel/Card/Back");
  Tap("StageSelect/Back");
  Tap("MainUI/ChallengesButton");
  Look("challenges");
  Tap("Challenge/Grid/Challenge4/lock");
  Look("unlock");
  Tap("UnlockBlack/Card/Back");
  Tap("Challenge/Back");
  Tap("MainUI/PlayerButton");
  Look("player");
  Tap("UserInfo/Card/Edit");
  Look("editor");
  Tap("UserInfo/Editor/Card/Back");
  Tap("UserInfo/Back");
  Tap("MainUI/SettingsButton");
  Look("settings");
  OpenTitle();
  animator()->SetBool("login_bonus", true);
  Frames(30);
  Look("bonus");
}

using TitleLinks = TitleFixture;

// The maker's other game is offered only with its store page, and says what it is.
TEST_F(TitleLinks, MardleShowsWhatItIsAndOnlyWithAStorePage) {
  OpenTitle();
  GameObject* mardle = At("MainUI/MardleButton");
  ASSERT_NE(mardle, nullptr);
  EXPECT_EQ(mardle->FindChild("What")->GetComponent<Text>()->text(), "our word game");
  Config::Set(GameLinks::kMardleAndroid, "");
  OpenTitle();
  EXPECT_EQ(At("MainUI/MardleButton"), nullptr);
  EXPECT_NE(At("MainUI/RateButton"), nullptr);
}

// The default name is a placeholder: typing replaces it, Return confirms,
// and a name left untouched stays the default.
TEST_F(TitleLinks, TheNameEntryOffersTheDefaultAsAPlaceholder) {
  struct Case {
    const char* typed;
    bool byReturn;
    const char* stored;
  } cases[] = {{"Aiko", true, "Aiko"}, {"", false, "Player"}, {"", true, "Player"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.byReturn ? " + Return" : " + OK"));
    PlayerPrefs::SetInt("NewGame", 1);
    OpenTitle([](SaveData& s) { s.playerName = "Player"; });
    Frames(30);
    EXPECT_EQ(At("NewIntro/Card/NameInput")->GetComponent<InputField>()->text(), "");
    EXPECT_TRUE(At("NewIntro/Card/NameInput/Placeholder")->GetComponent<Text>()->enabled());
    if (*c.typed) Type("NewIntro/Card/NameInput", c.typed);
    if (c.byReturn) {
      Input::QueueKeyDown(SDLK_RETURN);
      Input::QueueKeyUp(SDLK_RETURN);
      Frames(2);
    } else {
      Tap("NewIntro/Card/OK");
    }
    EXPECT_TRUE(Shown("NewIntro/Card/Greeting"));
    EXPECT_EQ(record()->save.playerName, c.stored);
  }
}

// The editor marks the chosen picture: the stored one on opening, then each pick.
TEST_F(TitleLinks, TheProfileEditorMarksTheChosenPicture) {
  OpenTitle([](SaveData& s) { s.playerPicture = 2; });
  Tap("MainUI/PlayerButton");
  Tap("UserInfo/Card/Edit");
  auto markedAt = [this] {
    GameObject* mark = At("UserInfo/Editor/Card/Pictures/Chosen");
    return mark && mark->activeInHierarchy() ? mark->transform().anchoredPosition() : Vector2{-1e6f, -1e6f};
  };
  auto at = [this](int i) { return At("UserInfo/Editor/Card/Pictures/Picture" + std::to_string(i))->transform().anchoredPosition(); };
  EXPECT_EQ(markedAt(), at(2));
  Tap("UserInfo/Editor/Card/Pictures/Picture5");
  EXPECT_EQ(markedAt(), at(5));
}

// A locked stage shows its lock, not a star figure.
TEST_F(TitleLinks, ALockedStageShowsNoStars) {
  OpenTitle([](SaveData& s) { s.playerLevel = 3; });
  Tap("MainUI/StagesButton");
  EXPECT_TRUE(Shown("StageSelect/Grid/Stage1/Stars"));
  EXPECT_FALSE(Shown("StageSelect/Grid/Stage2/Stars"));
  EXPECT_TRUE(Shown("StageSelect/Grid/Stage2/lock"));
}

INSTANTIATE_TEST_SUITE_P(Language, TitleScreens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
