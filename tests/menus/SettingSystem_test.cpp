// The settings page: pending switches shown in the current language, thrown
// away by the back control, saved by confirming, which reloads the title.
#include "menus/SettingSystem.h"

#include "base/Setting.h"
#include "menus/TitleUIManger.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

// Each test seeds a save, taps its way from the main menu into the settings page, and then
// compares the labels on the page, the page's own pending fields and the stored record. In the
// record, 0 means a sound is on and 1 means it is off, while language 0 is English and 1 is
// Japanese. The helpers look the page and its texts up again on each call, because confirming
// reloads the scene and a pointer kept from before would belong to the old title.
class SettingSystemTest : public test::TitleFixture {
 protected:
  // The edit changes the save before the title opens, so the page starts from those values. A
  // failed assertion here leaves only this helper, and the calling test carries on.
  void OpenSettings(const std::function<void(SaveData&)>& edit = {}) {
    OpenTitle(edit);
    Frames(5);
    Tap("MainUI/SettingsButton");
    ASSERT_TRUE(Shown("GameSetting"));
  }
  SettingSystem* Page() { return At("GameSetting")->GetComponent<SettingSystem>(); }
  std::string TextAt(const std::string& path) { return At(path)->GetComponent<Text>()->text(); }
};

TEST_F(SettingSystemTest, AChangeIsDiscardedByTheBackControl) {
  OpenSettings([](SaveData& s) {
    s.music = 1;
    s.se = 0;
    s.language = 0;
  });
  EXPECT_EQ(Page()->Music->text(), "OFF");
  EXPECT_EQ(Page()->SE->text(), "ON");
  EXPECT_EQ(Page()->Language->text(), "ENGLISH");
  Shot("settings_en");
  Tap("GameSetting/Card/MusicSwitch");
  Tap("GameSetting/Card/SoundSwitch");
  EXPECT_EQ(Page()->Music->text(), "ON");
  EXPECT_EQ(Page()->SE->text(), "OFF");
  EXPECT_EQ(record()->save.music, 1);  // nothing reaches the record yet
  Tap("GameSetting/Back");
  EXPECT_TRUE(Shown("MainUI"));
  Tap("MainUI/SettingsButton");
  // Reopening must read the record again: music is still 1, so the label is back to OFF although
  // the switch was left at ON.
  EXPECT_EQ(Page()->Music->text(), "OFF");
  EXPECT_EQ(Page()->SE->text(), "ON");
  EXPECT_EQ(Page()->audio, 1);
  EXPECT_EQ(record()->save.se, 0);
}

TEST_F(SettingSystemTest, JapaneseConfirmedReloadsTheTitleInJapanese) {
  OpenSettings([](SaveData& s) { s.language = 0; });
  Tap("GameSetting/Card/LanguageSwitch");
  EXPECT_EQ(Page()->Language->text(), "日本語");
  EXPECT_EQ(Page()->Language->font(), Font::Load("Fonts/hgp"));
  // Until confirmed, the game still speaks English.
  EXPECT_EQ(Page()->Music->text(), "ON");
  EXPECT_EQ(TextAt("MainUI/StartButton/Play"), "PLAY");
  Tap("GameSetting/Card/MusicSwitch");
  Tap("GameSetting/Apply", 5);
  EXPECT_EQ(SceneName(), "Title");
  EXPECT_EQ(record()->save.language, 1);
  // Music started at 0, shown as ON, so one tap stores 1, which the reloaded page shows as オフ.
  EXPECT_EQ(record()->save.music, 1);
  EXPECT_EQ(setting()->language, 1);
  EXPECT_TRUE(Shown("MainUI"));  // a fresh title, on the main menu
  EXPECT_FALSE(Shown("GameSetting"));
  Frames(30);
  Text* play = At("MainUI/StartButton/Play")->GetComponent<Text>();
  EXPECT_EQ(play->text(), "プレイ");
  EXPECT_EQ(play->font(), Font::Load("Fonts/hgp"));
  EXPECT_EQ(TextAt("MainUI/SettingsCaption"), "せってい");
  EXPECT_EQ(TextAt("MainUI/StartButton/StartLevel"), "レベル 1");
  Shot("main_menu_ja");
  Tap("MainUI/SettingsButton");
  EXPECT_EQ(Page()->Music->text(), "オフ");
  EXPECT_EQ(Page()->SE->text(), "オン");
  EXPECT_EQ(Page()->Music->font(), Font::Load("Fonts/hgp"));
  Shot("settings_ja");
}

TEST_F(SettingSystemTest, UnknownStoredValuesLeaveTheSwitchesAlone) {
  // Neither 7 nor -2 matches a choice, so the pending fields stay at 0 and the music label stays
  // empty instead of falling back to ON or OFF.
  OpenSettings([](SaveData& s) {
    s.music = 7;
    s.language = -2;
  });
  EXPECT_EQ(Page()->audio, 0);
  EXPECT_EQ(Page()->language, 0);
  EXPECT_EQ(Page()->Music->text(), "");
}

}  // namespace
}  // namespace tv
