// The player info page: grouped point figures, month labels in English and
// in full-width Japanese digits, and a name that looks like markup.
#include "playerdata/UserInfo.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

class UserInfoTest : public test::TitleFixture {
 protected:
  // Looks the component up anew on each call, so it stays valid after a test opens the page a
  // second time, as NamesShowAsTyped does for each name.
  UserInfo* Info() { return At("UserInfo")->GetComponent<UserInfo>(); }
  // The edit goes to OpenTitle, so the record is changed before the page is opened; the tap comes
  // only after five frames of the title.
  void OpenPlayerPage(const std::function<void(SaveData&)>& edit) {
    OpenTitle(edit);
    Frames(5);
    Tap("MainUI/PlayerButton");
  }
};

// The cases sit on both sides of the first comma: 999 has none, 1000 gets one. With -1234 the
// minus sign does not count as a digit, so the groups are still 1 and 234.
TEST(PointFigure, GroupsDigitsInThrees) {
  struct Case {
    std::int64_t points;
    const char* shown;
  } cases[] = {{0, "0 P"}, {999, "999 P"}, {1000, "1,000 P"}, {1234567, "1,234,567 P"}, {-1234, "-1,234 P"}};
  for (const Case& c : cases) EXPECT_EQ(PointFigure(c.points), c.shown);
}

// Last month is taken from the run's date, not from the record: month 1 minus one has to wrap to
// 12 and take the year from 2025 down to 2024.
TEST_F(UserInfoTest, EnglishInJanuaryNamesDecemberOfTheYearBefore) {
  StartRunOn(2025, 1, 10);
  OpenPlayerPage([](SaveData& s) {
    s.point = 1000;
    s.lastMonthPoint = 0;
    s.curretMonthPoint = 250;
    s.bestMonthPoint = 1234567;
    // Months count from 1 here, so 3 must read as March.
    s.bestMonth = 3;
    s.bestYear = 2024;
    s.playerLevel = 7;
    s.playerName = "Ann";
    // Same day as StartRunOn, so the record is already logged in for the day; the exact totals
    // below leave no room for added points.
    s.loginDate = SaveManager::DayKey(2025, 1, 10);
  });
  ASSERT_TRUE(Shown("UserInfo"));
  UserInfo* info = Info();
  EXPECT_EQ(info->LastMonthDate->text(), "December'2024");
  EXPECT_EQ(info->CurrentMonthDate->text(), "January'2025");
  EXPECT_EQ(info->BestMonthDate->text(), "March'2024");
  EXPECT_EQ(info->TotalPoint->text(), "1,000 P");
  EXPECT_EQ(info->LastMonthPoint->text(), "0 P");
  EXPECT_EQ(info->CurrentMonthPoint->text(), "250 P");
  EXPECT_EQ(info->BestMonthPoint->text(), "1,234,567 P");
  EXPECT_EQ(info->Level->text(), "LEVEL 7");
  EXPECT_EQ(info->PlayerName->text(), "Ann");
  ASSERT_NE(info->ProfileImage->sprite(), nullptr);
  // The edit never sets playerPicture, so this name depends on the picture in the record that
  // OpenTitle starts from.
  EXPECT_EQ(info->ProfileImage->sprite()->name(), "playerPictures_9");
  Shot("player_info_en");
}

// Sets no date of its own and so relies on the fixture's day lying in June 2024. Only the month
// digits become full width: 11 gives two wide digits, while the year and the level keep ASCII
// ones.
TEST_F(UserInfoTest, JapaneseUsesFullWidthMonthsAndTheJapaneseFont) {
  OpenPlayerPage([](SaveData& s) {
    s.language = 1;
    s.bestMonth = 11;
    s.bestYear = 2023;
    s.playerLevel = 3;
    s.point = 4200;
  });
  UserInfo* info = Info();
  EXPECT_EQ(info->LastMonthDate->text(), "2024年５月");
  EXPECT_EQ(info->CurrentMonthDate->text(), "2024年６月");
  EXPECT_EQ(info->BestMonthDate->text(), "2023年１１月");
  EXPECT_EQ(info->Level->text(), "レベル 3");
  for (Text* t : {info->PlayerName, info->Level, info->LastMonthDate, info->CurrentMonthDate, info->BestMonthDate}) {
    EXPECT_EQ(t->font(), Font::Load("Fonts/hgp")) << t->text();
  }
  EXPECT_EQ(At("UserInfo/Title")->GetComponent<Text>()->text(), "プレイヤー");
  Shot("player_info_ja");
}

TEST_F(UserInfoTest, NamesShowAsTyped) {
  // The widest name the profile editor's entry lets through fits too.
  OpenTitle();
  int limit = At("UserInfo/Editor/Card/NameInput")->GetComponent<InputField>()->characterLimit();
  // Guards the cast below: a negative limit would turn into a huge size_t, and 0 would only repeat
  // the empty name.
  ASSERT_GT(limit, 0);
  const std::string widest(static_cast<size_t>(limit), 'W');
  for (const std::string& name : {std::string("<b>Ann</b>"), std::string("<color=#f>"), std::string("やまだ🌸"),
                                  std::string(), widest}) {
    OpenPlayerPage([&name](SaveData& s) { s.playerName = name; });
    Text* shown = Info()->PlayerName;
    EXPECT_EQ(shown->text(), name);
    // With rich text on, the bold tags would vanish from the drawn name. The count below is in
    // characters, not bytes: the Japanese name with the flower is 4 characters but 13 bytes in
    // UTF-8.
    EXPECT_FALSE(shown->supportRichText()) << name;
    // Every character is drawn: markup is not swallowed as tags.
    EXPECT_EQ(shown->Layout().visibleCharacterCount, Utf8Length(name)) << name;
  }
}

// Picture 99 has no sprite to show, so the image keeps the null it had, unlike the English page
// above, where a sprite is set.
TEST_F(UserInfoTest, AMissingPictureLeavesTheImageAsItWas) {
  OpenPlayerPage([](SaveData& s) { s.playerPicture = 99; });
  EXPECT_EQ(Info()->ProfileImage->sprite(), nullptr);
}

}  // namespace
}  // namespace tv
