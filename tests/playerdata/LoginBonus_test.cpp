// The daily bonus on the title screen: once per new day, never for an earlier
// date, the month rolled over first, the best month moved on a tie.
#include "playerdata/LoginBonus.h"

#include <unistd.h>

#include <filesystem>

#include "menus/TitleUIManger.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Text.h"
#include "playerdata/SaveManager.h"
#include "support/TitleFixture.h"

namespace tv {
namespace {

class LoginBonusTest : public test::TitleFixture {};

TEST_F(LoginBonusTest, ANewDayGrantsOnceWithPanelAndConfetti) {
  OpenTitle([](SaveData& s) {
    s.loginDate = SaveManager::DayKey(2024, 6, 14);
    s.point = 40;
    s.curretMonthPoint = 40;
  });
  Frames(5);
  const SaveData& s = record()->save;
  EXPECT_EQ(s.point, 140);
  EXPECT_EQ(s.curretMonthPoint, 140);
  EXPECT_EQ(s.loginDate, SaveManager::DayKey(2024, 6, 15));
  EXPECT_TRUE(animator()->GetBool("login_bonus"));
  EXPECT_TRUE(Shown("LoginBonus"));
  EXPECT_NE(GameObject::FindWithTag("correctEffect"), nullptr);
  EXPECT_EQ(ui()->pointText->text(), "140");
  EXPECT_TRUE(Logged("today20240615  /login date20240614"));
  Frames(30);
  Shot("login_bonus_en");

  // The claim closes the panel and removes the confetti.
  Tap("LoginBonus/Card/Claim");
  EXPECT_FALSE(Shown("LoginBonus"));
  EXPECT_EQ(GameObject::FindWithTag("correctEffect"), nullptr);

  // The file holds the grant; the same day grants nothing more.
  StartRunOn(2024, 6, 15);
  EXPECT_EQ(record()->save.point, 140);
  OpenTitle();
  Frames(5);
  EXPECT_EQ(record()->save.point, 140);
  EXPECT_FALSE(animator()->GetBool("login_bonus"));
  EXPECT_EQ(CountLogged("Get Bonus!"), 1);
}

TEST_F(LoginBonusTest, ADateMovedBackGrantsNothing) {
  StartRunOn(2024, 6, 10);
  OpenTitle([](SaveData& s) {
    s.loginDate = SaveManager::DayKey(2024, 6, 15);
    s.point = 500;
  });
  Frames(5);
  EXPECT_EQ(record()->save.point, 500);
  EXPECT_EQ(record()->save.loginDate, SaveManager::DayKey(2024, 6, 15));
  EXPECT_FALSE(animator()->GetBool("login_bonus"));
  EXPECT_FALSE(Shown("LoginBonus"));
  EXPECT_EQ(GameObject::FindWithTag("correctEffect"), nullptr);
}

TEST_F(LoginBonusTest, TheMonthRollsOverBeforeTheBonusOpensTheNewMonth) {
  // Last played on 31 May; the app starts again on 1 June.
  SaveData& may = record()->save;
  may.currentDate = SaveManager::MonthKey(2024, 5);
  may.currentMonth = 5;
  may.curretMonthPoint = 400;
  may.point = 900;
  may.loginDate = SaveManager::DayKey(2024, 5, 31);
  record()->Save();
  StartRunOn(2024, 6, 1);
  OpenTitle();
  Frames(5);
  const SaveData& s = record()->save;
  EXPECT_EQ(s.lastMonthPoint, 400);
  EXPECT_EQ(s.curretMonthPoint, 100);
  EXPECT_EQ(s.currentMonth, 6);
  EXPECT_EQ(s.point, 1000);
}

TEST_F(LoginBonusTest, TheBestMonthMovesOnWhenReachedOrTied) {
  struct Case {
    std::int64_t best, current;
    std::int64_t bestAfter;
    int bestMonthAfter;
  } cases[] = {
      {300, 250, 350, 6},  // raised past the best
      {350, 250, 350, 6},  // a tie moves the best month to this one
      {500, 250, 500, 3},  // short of the best: March stays
  };
  for (const Case& c : cases) {
    OpenTitle([&c](SaveData& s) {
      s.loginDate = SaveManager::DayKey(2024, 6, 14);
      s.bestMonthPoint = c.best;
      s.bestMonth = 3;
      s.bestYear = 2024;
      s.curretMonthPoint = c.current;
    });
    Frames(3);
    const SaveData& s = record()->save;
    EXPECT_EQ(s.curretMonthPoint, c.current + 100) << c.best;
    EXPECT_EQ(s.bestMonthPoint, c.bestAfter) << c.best;
    EXPECT_EQ(s.bestMonth, c.bestMonthAfter) << c.best;
    EXPECT_EQ(s.bestYear, 2024) << c.best;
  }
}

// A full or read-only data folder: the bonus that cannot be kept is not
// granted (it was granted again at every start), the player is told once and
// play goes on; once saving works, the bonus comes.
TEST_F(LoginBonusTest, ABonusThatCannotBeSavedIsNotGrantedAndThePlayerIsToldOnce) {
  OpenTitle([](SaveData& s) {
    s.loginDate = SaveManager::DayKey(2024, 6, 14);
    s.point = 40;
    s.language = 1;
  });
  Frames(5);
  Tap("LoginBonus/Card/Claim");
  const std::string blocker = dataDir + "/.savedata.json.tmp-" + std::to_string(::getpid());
  std::filesystem::create_directory(blocker);
  StartRunOn(2024, 6, 16);
  OpenTitle();
  Frames(5);
  EXPECT_EQ(record()->save.point, 140);
  EXPECT_EQ(record()->save.loginDate, SaveManager::DayKey(2024, 6, 15));
  EXPECT_FALSE(Shown("LoginBonus"));
  EXPECT_TRUE(Shown("SaveNotice"));
  Frames(30);
  Shot("save_notice_ja");
  Frames(6 * 60);
  EXPECT_FALSE(Shown("SaveNotice"));
  // Told once a run: the next visit of the title says nothing more.
  OpenTitle();
  Frames(5);
  EXPECT_FALSE(Shown("SaveNotice"));
  EXPECT_EQ(record()->save.point, 140);
  int failures = 0;
  for (const auto& e : logLines) failures += e.message.rfind("Save failed: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(failures, 1);

  std::filesystem::remove(blocker);
  StartRunOn(2024, 6, 16);
  OpenTitle();
  Frames(5);
  EXPECT_EQ(record()->save.point, 240);
  EXPECT_TRUE(Shown("LoginBonus"));
  EXPECT_FALSE(Shown("SaveNotice"));
  std::string text;
  ASSERT_TRUE(Storage::ReadAllText(dataDir + "/.savedata.json", text));
  EXPECT_EQ(SaveData::FromJson(text)->point, 240);
}

}  // namespace
}  // namespace tv
