// Question drawing under the level's rules, over many rounds with a fixed seed.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/Text.h"
#include "support/PlayFixture.h"

namespace tv::test {
namespace {

// Draws questions by calling gm->QuestionSet directly, with no play between draws, and checks the
// values in gm->Num and the turn and flip left on the digit texts. Each change to a level row is
// loaded before the next draw.
class QuestionSet : public PlayFixture {
 protected:
  // Draws `rounds` questions straight from the controller.
  std::vector<std::vector<int>> Draw(int rounds) {
    std::vector<std::vector<int>> out;
    for (int r = 0; r < rounds; ++r) {
      gm->QuestionSet();
      out.emplace_back(gm->Num.begin(), gm->Num.end());
      std::string text;
      // Values are joined without a separator, so with 16 choices a drawn 1 and 12 read as 112.
      for (int v : gm->Num) text += std::to_string(v);
      EXPECT_EQ(gm->QuestionNumber, text);
    }
    return out;
  }
};

TEST_F(QuestionSet, RulesHoldInEveryMode) {
  struct Case {
    int mode, maxNum, randomNum;
    bool repeat, rotate;
  };
  // The tightest case is 8 distinct values of 10 with turning: leaving out 6 and 9 keeps just 8
  // candidates, so each question must use them all.
  for (Case c : {Case{0, 4, 4, false, false}, Case{0, 8, 10, false, true}, Case{0, 6, 10, true, true},
                 Case{1, 6, 10, false, true}, Case{2, 5, 16, true, true}, Case{2, 9, 9, false, false}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " MaxNum " + std::to_string(c.maxNum));
    LevelConfig row = Row(c.mode, c.maxNum, c.randomNum);
    row.RepeatOk = c.repeat;
    row.RotateOk = c.rotate;
    if (c.rotate) row.RotateDegree = {180};
    Load(row);
    for (const auto& q : Draw(200)) {
      ASSERT_EQ(q.size(), static_cast<size_t>(c.maxNum));
      for (int v : q) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, c.randomNum);
        if (c.rotate) {
          EXPECT_TRUE(v != 6 && v != 9);
        }
      }
      if (!c.repeat) {
        EXPECT_EQ(std::set<int>(q.begin(), q.end()).size(), q.size());
      }
      // Distinct values in range: with MaxNum = randomNum, a permutation.
    }
  }
}

TEST_F(QuestionSet, AnglesAndMirroring) {
  LevelConfig row = Row(GameMode::Numbers, 4, 10);
  row.RotateOk = true;
  row.RotateDegree = {90};
  Load(row);
  for (int r = 0; r < 20; ++r) {
    gm->QuestionSet();
    for (Text* t : gm->QuestionNumber2) EXPECT_EQ(t->transform().rotation(), 90);
  }

  row.RotateDegree = {90, 270};
  row.MirrorOK = true;
  row.MirrorMix = true;
  Load(row);
  std::set<float> angles;
  int mirrored = 0, total = 0;
  for (int r = 0; r < 250; ++r) {
    gm->QuestionSet();
    for (Text* t : gm->QuestionNumber2) {
      angles.insert(t->transform().rotation());
      mirrored += t->transform().localScale().x < 0 ? 1 : 0;
      ++total;
    }
  }
  // Equality checks both that each listed angle turns up and that no other one does.
  EXPECT_EQ(angles, (std::set<float>{90, 270}));
  // At four digits a question, 250 rounds give 1000 samples. The standard deviation of a fair half
  // is then about 0.016, so the tolerance of 0.05 is roughly three of them.
  EXPECT_NEAR(static_cast<double>(mirrored) / total, 0.5, 0.05);

  // MirrorOK is still set from above, so with mixing off each digit must be flipped, not about
  // half.
  row.MirrorMix = false;
  Load(row);
  gm->QuestionSet();
  for (Text* t : gm->QuestionNumber2) EXPECT_EQ(t->transform().localScale().x, -1);
}

}  // namespace
}  // namespace tv::test
