// The flash modes played headless at 60 frames a second: the frame-exact
// sweeps of modes 4 and 5, the turning of equal digits, the order numbers
// and reveal of mode 4, and whole levels by taps and by keys.
#include <gtest/gtest.h>

#include "base/StringExtension.h"
#include "platform/ui/Image.h"
#include "support/PlayFixture.h"

namespace tv::test {
namespace {

// Steps the flash screens one frame at a time and compares what each frame shows with gm->Num.
// Sweep runs one question and hands each frame's index to a callback, which samples lit cells,
// text, picture or angle. It must begin before the first item has used up any time, so tests call
// it with no frame stepped after StartPlay or WaitForQuestion. Tests that go on to answer call
// ToAnswer first, and those with several rounds wait for the next question before going round
// again.
class FlashPlay : public PlayFixture {
 protected:
  // The cells of the question grid that show the lit look.
  std::vector<int> LitCells() const {
    // Goes by the sprite alone, not by whether the grid is active, so the last cell still counts
    // in the very frame that closes the question and opens the answer.
    std::vector<int> lit;
    for (size_t c = 0; c < gm->QuestionImagePlace.size(); ++c) {
      if (gm->QuestionImagePlace[c]->sprite() == gm->sprites[0]) lit.push_back(static_cast<int>(c));
    }
    return lit;
  }

  // Steps until the answer phase opens; returns the frames the sweep took
  // and calls `each` after every frame.
  int Sweep(const std::function<void(int frame)>& each, float frameTime = 1.0f / 60) {
    // The question is drawn at the end of a frame: the sweep starts with the next.
    EXPECT_FLOAT_EQ(gm->totalTime, gm->FlashTime);
    // The limit of 200 frames makes a sweep that never opens the answer return instead of hanging
    // the test.
    int frames = 0;
    while (!gm->AnswerCountDownOK && frames < 200) {
      engine->Step(frameTime);
      each(frames++);
    }
    return frames;
  }

  void WaitForQuestion() { StepUntil([this] { return gm->QusstionCountDownOK; }, 200); }

  void PlayWholeLevel(const LevelConfig& row, bool byKeys) {
    Load(row);
    StartPlay();
    for (int r = 0; r < row.MaxRound; ++r) {
      SCOPED_TRACE("round " + std::to_string(r + 1));
      ToAnswer();
      for (int v : gm->Num) {
        if (byKeys) {
          // Adding to SDLK_0 reaches the digit keys for 0 to 9 only, so a row played by keys must
          // draw values below 10.
          Key(SDLK_0 + v);
        } else {
          Enter(v);
        }
      }
      byKeys ? Key(SDLK_RETURN) : Confirm();
      EXPECT_EQ(gm->corrects, r + 1);
      WaitForNextRoundButton();
      EXPECT_EQ(TextOf("NumRoundButton/Label") == "FINISH", r == row.MaxRound - 1);
      if (byKeys) {
        Key(SDLK_RETURN);
        StepUntil([] { return GameObject::Find("NumRoundButton") == nullptr; }, 30);
      } else {
        NextRound();
      }
      if (r + 1 < row.MaxRound) WaitForQuestion();
    }
    EXPECT_TRUE(gm->resultUI->activeSelf());
  }
};

TEST_F(FlashPlay, MovementFlashLightsEachCellAQuarterSecondThenOpensTheAnswer) {
  Load(Row(GameMode::MovementFlash, 4, 9, 1));
  StartPlay();
  EXPECT_FLOAT_EQ(gm->FlashTime, 0.25f);
  std::vector<std::vector<int>> lit;
  int frames = Sweep([&](int) { lit.push_back(LitCells()); });
  EXPECT_EQ(frames, 60);  // one second: 15 frames a cell
  // Comparing with a one-element list also proves that no other cell is lit. Frames 0 to 14 belong
  // to item 0 and frame 59 to item 3, as 59 / 15 = 3.
  for (int f = 0; f < frames; ++f) EXPECT_EQ(lit[static_cast<size_t>(f)], std::vector<int>{gm->Num[static_cast<size_t>(f / 15)]}) << f;
  EXPECT_FALSE(gm->QuestionImage->activeSelf());
  EXPECT_FALSE(gm->QusstionCountDownOK);
  EXPECT_EQ(gm->FlashNum, 0);
  EXPECT_GT(gm->totalTime, 9.9f);
}

TEST_F(FlashPlay, FlashShowsEachDigitFifthOfASecondWithABlankAfterIt) {
  Load(Row(GameMode::Flash, 5, 10, 1));
  StartPlay();
  EXPECT_FLOAT_EQ(gm->FlashTime, 0.2f);
  std::vector<std::string> shown;
  int frames = Sweep([&](int) { shown.push_back(gm->QuestionNumber2[0]->text()); });
  EXPECT_EQ(frames, 75);  // 5 x (12 frames of digit + 3 of blank) = 1.25 s
  for (int f = 0; f < frames; ++f) {
    // Frame 26 gives 26 % 15 = 11 and 26 / 15 = 1, the last frame of the second digit; frame 27
    // begins its blank.
    std::string want = f % 15 < 12 ? std::to_string(gm->Num[static_cast<size_t>(f / 15)]) : "";
    EXPECT_EQ(shown[static_cast<size_t>(f)], want) << f;
  }
  EXPECT_FALSE(gm->QuestionImage->activeSelf());
}

TEST_F(FlashPlay, FlashedPicturesAreOpaqueWhileShownAndTransparentInBlanks) {
  LevelConfig row = Row(GameMode::Flash, 5, 10, 1);
  row.FlashGeo = true;
  Load(row);
  StartPlay();
  Image* place = gm->QuestionGeometry2[0];
  EXPECT_TRUE(place->enabled());
  int frames = Sweep([&](int f) {
    if (f % 15 < 12) {
      EXPECT_EQ(place->color().a, 1.0f) << f;
      EXPECT_EQ(place->sprite(), gm->GeoSprites[static_cast<size_t>(gm->Num[static_cast<size_t>(f / 15)])]) << f;
    } else {
      // The place stays enabled between pictures, and without a sprite it would show as a plain
      // box unless transparent.
      EXPECT_EQ(place->color().a, 0.0f) << f;
      EXPECT_EQ(place->sprite(), nullptr) << f;
    }
  });
  EXPECT_EQ(frames, 75);
  EXPECT_FALSE(place->enabled());  // the answer phase put the place away
}

TEST_F(FlashPlay, AFrameLongerThanAnItemStillShowsEveryItemForOneFrame) {
  Load(Row(GameMode::MovementFlash, 4, 9, 1));
  StartPlay();
  std::vector<std::vector<int>> lit;
  // A frame of 0.3 s outlasts the 0.25 s of a cell, yet one step may move on by one item only:
  // four cells take four frames and none is skipped.
  EXPECT_EQ(Sweep([&](int) { lit.push_back(LitCells()); }, 0.3f), 4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(lit[static_cast<size_t>(f)], std::vector<int>{gm->Num[static_cast<size_t>(f)]}) << f;

  Load(Row(GameMode::Flash, 4, 10, 1));
  StartPlay();
  std::vector<std::string> shown;
  // Blanks get a frame of their own too, so four digits take eight: even frames show item f / 2,
  // odd ones nothing.
  EXPECT_EQ(Sweep([&](int) { shown.push_back(gm->QuestionNumber2[0]->text()); }, 0.3f), 8);
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(shown[static_cast<size_t>(f)], f % 2 == 0 ? std::to_string(gm->Num[static_cast<size_t>(f / 2)]) : "") << f;
  }
}

TEST_F(FlashPlay, EqualDigitsInARowNeverFlashAtTheSameAngle) {
  LevelConfig row = Row(GameMode::Flash, 5, 10, 6);
  row.RepeatOk = true;
  row.RotateOk = true;
  row.RotateDegree = {90, 180, 270};
  Load(row);
  StartPlay();
  // The angles are drawn at random, so one round could pass by luck. Free, equally likely draws
  // from three angles would keep both pairs of 4s apart with odds of 4/9 a round, which comes to
  // under 1% over six rounds.
  for (int r = 0; r < row.MaxRound; ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    // Equal digits throughout, then 1, 2 whose angles may match.
    SetQuestion(*gm, {4, 4, 4, 1, 2});
    // No listed angle is -1, so an item that was never sampled fails the comparison below.
    std::vector<float> angle(5, -1);
    Sweep([&](int f) {
      if (f % 15 >= 12) return;
      size_t item = static_cast<size_t>(f / 15);
      float now = gm->QuestionNumber2[0]->transform().rotation();
      if (f % 15 == 0) angle[item] = now;
      EXPECT_EQ(now, angle[item]) << "the angle holds while digit " << item << " shows";
    });
    // PreNum[i] is an index into RotateDegree, not an angle: 2 stands for 270.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(angle[i], static_cast<float>(row.RotateDegree[static_cast<size_t>(gm->PreNum[i])])) << i;
    EXPECT_NE(angle[0], angle[1]);
    EXPECT_NE(angle[1], angle[2]);
    ToAnswer();
    Confirm();
    NextRound();
    if (r + 1 < row.MaxRound) WaitForQuestion();
  }
}

TEST_F(FlashPlay, OneAngleTurnsEveryFlashedDigitAndMirroringFlipsThePlace) {
  LevelConfig row = Row(GameMode::Flash, 4, 10, 1);
  row.RotateOk = true;
  row.RotateDegree = {180};
  row.MirrorOK = true;
  Load(row);
  StartPlay();
  Sweep([&](int f) {
    EXPECT_EQ(gm->QuestionNumber2[0]->transform().rotation(), 180.0f) << f;
    EXPECT_EQ(gm->QuestionNumber2[0]->transform().localScale().x, -1.0f) << f;
  });
  for (int v : gm->Num) {
    // A 6 turned by 180 degrees reads as a 9 and the other way round, so neither may be drawn
    // here.
    EXPECT_NE(v, 6);
    EXPECT_NE(v, 9);
  }
}

TEST_F(FlashPlay, MovementFlashNumbersTheCellsAndShowsWhereAWrongOrderWent) {
  Load(Row(GameMode::MovementFlash, 3, 9, 1));
  StartPlay();
  ToAnswer();
  SetQuestion(*gm, {2, 5, 7});
  Enter(2);
  Enter(7);
  const std::vector<Text*>& order = bm->MoveText;
  // Order numbers count from 1 while cells are indexed from 0. Until the answer is confirmed they
  // show the press order: cell 7, pressed second, shows 2.
  EXPECT_EQ(order[2]->text(), "1");
  EXPECT_EQ(order[7]->text(), "2");
  EXPECT_EQ(order[5]->text(), "");
  Enter(5);
  Confirm();
  EXPECT_EQ(gm->corrects, 0);
  const Color red{1, 0, 0, 1}, gray{0.5f, 0.5f, 0.5f, 1}, ink = StringExtension::ToColor("#522100");
  auto cell = [&](int c) { return gm->_answerButtonsImage[static_cast<size_t>(c)]->color(); };
  // Cell 5 should have come second; it was pressed third.
  EXPECT_EQ(order[5]->text(), "2");
  EXPECT_EQ(order[5]->color(), red);
  EXPECT_EQ(cell(5), gray);
  // Cell 7 should have come third; it was pressed second.
  EXPECT_EQ(order[7]->text(), "3");
  EXPECT_EQ(order[7]->color(), Color::White());
  EXPECT_EQ(cell(7), gray);
  // Cell 2 was pressed in its right place, so it keeps its number and is not marked.
  EXPECT_EQ(order[2]->text(), "1");
  EXPECT_EQ(order[2]->color(), ink);
  EXPECT_EQ(cell(2), Color::White());
}

TEST_F(FlashPlay, WholeLevelsPlayToFinish) {
  {
    SCOPED_TRACE("mode 4 by taps");
    PlayWholeLevel(Row(GameMode::MovementFlash, 3, 9, 3), false);
  }
  {
    SCOPED_TRACE("mode 5 digits by keys");
    PlayWholeLevel(Row(GameMode::Flash, 3, 10, 3), true);
  }
  {
    SCOPED_TRACE("mode 5 pictures by taps");
    LevelConfig row = Row(GameMode::Flash, 3, 10, 3);
    row.FlashGeo = true;
    PlayWholeLevel(row, false);
  }
}

}  // namespace
}  // namespace tv::test
