// Every page and overlay of the title screen in both languages, as a player
// walks them: nothing overlaps, everything sits inside its card, no control
// lies where the advert banner shows. Screenshots go to <build>/shots/title/.
#include <filesystem>

#include "platform/core/GameObject.h"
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
}

INSTANTIATE_TEST_SUITE_P(Language, TitleScreens, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tv::test
