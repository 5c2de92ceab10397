// Scoring a finished level: the rank table at its limits, the floored
// accuracy, the truncated average, stars, player level, months and the
// challenge record.
#include <gtest/gtest.h>

#include "base/Setting.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "support/ResultFixture.h"

namespace tv::test {
namespace {

class ResultScoring : public ResultFixture {};

TEST_F(ResultScoring, RankTableFlooringAndAverages) {
  struct Case {
    int corrects, rounds;
    float reaction;
    const char* rank;
    int parameter, bonus, next;
    bool retryAlone;
    const char* accuracy;
    const char* average;
  };
  const Case cases[] = {
      {10, 10, 25.0f, "s", 3, 100, 4, false, "100%", "2.5sec"},   // average equal to the S limit
      {10, 10, 25.09f, "s", 3, 100, 4, false, "100%", "2.5sec"},  // 2.509 truncates to 2.50
      {10, 10, 26.0f, "a", 2, 90, 3, false, "100%", "2.6sec"},    // all right, but slower
      {9, 10, 15.0f, "a", 2, 90, 3, false, "90%", "1.5sec"},
      {8, 10, 20.0f, "b", 1, 80, 2, false, "80%", "2sec"},
      {7, 10, 20.0f, "c", 0, 0, 1, false, "70%", "2sec"},
      {6, 10, 20.0f, "d", 0, 0, 0, true, "60%", "2sec"},
      {5, 10, 20.0f, "e", 0, 0, 0, true, "50%", "2sec"},
      {3, 10, 20.0f, "f", 0, 0, 0, true, "30%", "2sec"},
      {2, 10, 20.0f, "g", 0, 0, 0, true, "20%", "2sec"},  // no limit at 20
      {29, 50, 100.0f, "e", 0, 0, 0, true, "57%", "2sec"},
      {29, 100, 100.0f, "g", 0, 0, 0, true, "28%", "1sec"},
      {57, 100, 123.456f, "e", 0, 0, 0, true, "56%", "1.23sec"},
      {58, 100, 100.0f, "e", 0, 0, 0, true, "57%", "1sec"},
      {0, 10, 100.0f, "g", 0, 0, 0, true, "0%", "10sec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.corrects) + "/" + std::to_string(c.rounds) + " in " + std::to_string(c.reaction));
    Finish(Level(3, c.rounds), c.corrects, c.reaction);
    EXPECT_EQ(RankShown(), c.rank);
    EXPECT_EQ(result->rankImageAdd->sprite(), result->rankImage->sprite());
    EXPECT_EQ(result->resultAnime->GetInteger("result"), c.parameter);
    EXPECT_TRUE(result->resultAnime->enabled());
    EXPECT_EQ(result->BonusPoints, c.bonus);
    EXPECT_EQ(result->NextNum, c.next);
    EXPECT_EQ(result->SetRetryAlone, c.retryAlone);
    EXPECT_EQ(result->Points, c.corrects * 10);
    EXPECT_EQ(result->accuracyRate->text(), c.accuracy);
    EXPECT_EQ(result->averageReactionTime->text(), c.average);
    EXPECT_EQ(result->correctAnswers->text(), std::to_string(c.corrects) + "/" + std::to_string(c.rounds));
  }
}

TEST_F(ResultScoring, StarsRiseNeverFallAndPlayerLevelRisesByOne) {
  struct Case {
    int level, playerLevel, starBefore, corrects;
    int starAfter, playerLevelAfter;
  };
  const Case cases[] = {
      {4, 4, 0, 10, 3, 5},  // S on the highest open level
      {4, 4, 0, 8, 1, 5},   // B is enough to open the next
      {4, 4, 0, 7, 0, 4},   // C opens nothing
      {2, 6, 3, 8, 3, 6},   // replaying a 3-star level with B
      {2, 6, 1, 9, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.corrects) + " right");
    Finish(Level(c.level, 10), c.corrects, 20, [&](SaveData& s) {
      s.playerLevel = c.playerLevel;
      s.star[static_cast<size_t>(c.level)] = c.starBefore;
    });
    EXPECT_EQ(Save().star[static_cast<size_t>(c.level)], c.starAfter);
    EXPECT_EQ(Save().playerLevel, c.playerLevelAfter);
  }
}

TEST_F(ResultScoring, TotalsAfterTheMonthCheckAndBestMonthOnTies) {
  // A record last played in an earlier month: that month is closed first.
  Finish(Level(1, 10), 10, 20, [](SaveData& s) {
    s.currentDate -= 1;
    s.curretMonthPoint = 500;
    s.bestMonthPoint = 150;
    s.point = 1000;
    s.bestMonth = 1;
    s.bestYear = 2001;
  });
  EXPECT_EQ(Save().curretMonthPoint, 200);  // 100 points + the S bonus, not 700
  EXPECT_EQ(Save().point, 1200);
  EXPECT_EQ(Save().bestMonthPoint, 200);
  EXPECT_EQ(Save().bestMonth, Save().currentMonth);
  EXPECT_EQ(Save().bestYear, Save().currentYear);

  // No round right: nothing added, and a tie still makes this the best month.
  Finish(Level(1, 10), 0, 50, [](SaveData& s) {
    s.curretMonthPoint = 300;
    s.bestMonthPoint = 300;
    s.bestMonth = 1;
    s.bestYear = 2001;
  });
  EXPECT_EQ(result->Points, 0);
  EXPECT_EQ(Save().curretMonthPoint, 300);
  EXPECT_EQ(Save().bestMonth, Save().currentMonth);
  EXPECT_EQ(Save().bestYear, Save().currentYear);

  // The totals are on disk before anything animates.
  gm->saveManager->Load();
  EXPECT_EQ(gm->saveManager->save.point, 1200);
}

TEST_F(ResultScoring, AChallengeKeepsItsOwnStarsAndNeverRaisesThePlayerLevel) {
  Finish(Level(2, 10, true), 10, 20, [](SaveData& s) {
    s.playerLevel = 2;
    s.star[2] = 1;
    s.challengeStar[2] = 1;
    s.point = 40;
  });
  EXPECT_EQ(RankShown(), "s");
  EXPECT_EQ(Save().challengeStar[2], 3);
  EXPECT_EQ(Save().star[2], 1);
  EXPECT_EQ(Save().playerLevel, 2);
  EXPECT_EQ(Save().point, 240);
  EXPECT_EQ(result->gameLevel->text(), "Challenge 2");

  // Lower ranks leave the challenge's stars alone.
  Finish(Level(2, 10, true), 8, 20);
  EXPECT_EQ(Save().challengeStar[2], 3);
}

TEST_F(ResultScoring, JapaneseLabelsAndLevelTitle) {
  Finish(Level(2, 10, true), 5, 20, [](SaveData&) {
    GameObject::FindWithTag("Setting")->GetComponent<Setting>()->language = 1;
  });
  result->setting->language = 1;
  result->LanguageSet();
  EXPECT_EQ(result->gameLevel->text(), "チャレンジ 2");
  EXPECT_EQ(TextOf("CorrectCountText"), "正解数");
  EXPECT_EQ(TextOf("accuracyrateText"), "正解率");
  EXPECT_EQ(TextOf("averageReactionTimeText"), "平均反応時間");
}

}  // namespace
}  // namespace tv::test
