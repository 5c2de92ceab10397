// Whole levels played headless by tapping the on-screen buttons as a player
// does: start panel, countdown, questions, answers, judgement and the result.
#include <gtest/gtest.h>

#include "base/StringExtension.h"
#include "platform/ui/Image.h"
#include "play/ComboEffect.h"
#include "play/RoundNotice.h"
#include "play/informationUI.h"
#include "support/PlayFixture.h"
#include "support/ScreenCheck.h"

namespace tv::test {
namespace {

// Plays levels one frame at a time through fixture helpers and then compares labels, colours,
// sprites, sounds and counters with what the round should have left. A round runs in a fixed
// order: Load and StartPlay, then ToAnswer, entries, Confirm and NextRound, which leads either to
// another question or to the result panel. SetQuestion swaps the random question for a known one,
// so it has to come before Confirm, which judges the entries against it. The tests read state from
// gm and bm, and those that walk through several cases load a new level for each one.
class LevelPlay : public PlayFixture {};

TEST_F(LevelPlay, FastCorrectRoundsShowTopBannersComboAndFinish) {
  Load(Row(GameMode::Numbers, 3, 10, 3));
  EXPECT_EQ(gm->ifUi->round->text(), "1/3");
  EXPECT_EQ(gm->ifUi->gameMode->text(), "Level 1");
  StartPlay();
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE("round " + std::to_string(r + 1));
    ToAnswer();
    EnterQuestion();
    Confirm();
    EXPECT_EQ(LastSound(), "0.mp3");
    EXPECT_EQ(gm->round, r + 1);
    EXPECT_EQ(gm->corrects, r + 1);
    // An answer given at once earns banner 2 and not banner 1, so both are checked to prove which
    // one was chosen.
    EXPECT_NE(GameObject::Find("correctEffect2"), nullptr);
    EXPECT_EQ(GameObject::Find("correctEffect1"), nullptr);
    GameObject* combo = GameObject::Find("Combo");
    // A single right answer is not yet a run, so the counter must be absent in the first round.
    // From the second on it shows the length of the run: r = 1 expects the sprite Numbers[2], r =
    // 2 expects Numbers[3].
    if (r == 0) {
      EXPECT_EQ(combo, nullptr);
    } else {
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->GetComponent<ComboEffect>()->Num[0]->sprite(), gm->Numbers[static_cast<size_t>(r + 1)]);
    }
    EXPECT_EQ(gm->ifUi->correct->text(), std::to_string(r + 1));
    // The button opens some frames after the judgement, so its label can be read only after this
    // wait.
    StepUntil([] { return Open("NumRoundButton"); }, 60);
    // Compares two truths: the label must be FINISH in the third round and must be something else
    // in the first two.
    EXPECT_EQ(TextOf("NumRoundButton/Label") == "FINISH", r == 2);
    NextRound();
    // The third press removes the game UI, so the round label may be read only while another round
    // follows.
    if (r < 2) {
      EXPECT_EQ(gm->ifUi->round->text(), std::to_string(r + 2) + "/3");
      EXPECT_EQ(GameObject::Find("correctEffect2"), nullptr);
    }
  }
  // The last press went to the result panel.
  EXPECT_TRUE(gm->resultUI->activeSelf());
  EXPECT_EQ(gm->gameUI, nullptr);
}

// Plays one right round first so that there is a combo of 1 to lose; without it the later check
// for 0 would prove nothing.
TEST_F(LevelPlay, AWrongOrderShowsTheRightDigitsInRedAndResetsTheCombo) {
  Load(Row(GameMode::Numbers, 3, 10, 3));
  StartPlay();
  ToAnswer();
  EnterQuestion();
  Confirm();
  EXPECT_EQ(gm->ComboCount, 1);
  NextRound();
  ToAnswer();
  SetQuestion(*gm, {3, 0, 7});
  // Against 3, 0, 7 the first digit is in place and the other two are swapped, so exactly slots 1
  // and 2 must turn red.
  for (int v : {3, 7, 0}) Enter(v);
  Confirm();
  EXPECT_EQ(LastSound(), "13.mp3");
  EXPECT_EQ(gm->ComboCount, 0);
  EXPECT_EQ(gm->corrects, 1);
  const Color red = StringExtension::ToColor("red"), ink = StringExtension::ToColor("#522100");
  const std::string want[3] = {"3", "0", "7"};
  const Color colour[3] = {ink, red, red};
  for (int i = 0; i < 3; ++i) {
    // The slots now hold the question's digits, not the player's 3, 7, 0.
    EXPECT_EQ(gm->AnswerText2[static_cast<size_t>(i)]->text(), want[i]) << i;
    EXPECT_EQ(gm->AnswerText2[static_cast<size_t>(i)]->color(), colour[i]) << i;
    EXPECT_TRUE(gm->AnswerText2[static_cast<size_t>(i)]->enabled()) << i;
  }
  EXPECT_EQ(GameObject::Find("correctEffect0"), nullptr);
  EXPECT_EQ(GameObject::Find("correctEffect2"), nullptr);
  // The next correct round starts a new run: no combo counter.
  NextRound();
  ToAnswer();
  EnterQuestion();
  Confirm();
  EXPECT_EQ(GameObject::Find("Combo"), nullptr);
}

TEST_F(LevelPlay, TimeOutJudgesTheTwoEntriesMadeAndTheGaugeTracksTheTime) {
  Load(Row(GameMode::Numbers, 4, 10, 2));  // KPoint 3 s, RedPoint 4.5 s
  StartPlay();
  // Waits for the phase flag instead of calling ToAnswer, because the gauge has to be read in the
  // first frame of the answer time.
  StepUntil([this] { return gm->AnswerCountDownOK; });
  EXPECT_EQ(gm->gageTime->text(), "9.9");  // the timer already ran in this frame
  const Color green = StringExtension::ToColor("#6AEA2B");
  EXPECT_EQ(gm->_gage->color(), green);
  SetQuestion(*gm, {1, 2, 3, 4});
  // A tap counts only once the keys are open and their animation has ended, so both are awaited
  // before the first entry.
  StepUntil([] { return Open("KeyOK") && !GameObject::FindWithTag("numButton")->GetComponent<Animator>()->enabled(); }, 60);
  Enter(1);
  Enter(2);
  // Waiting and tapping have already used part of the ten seconds. The frames still to run are
  // worked out from the timer: with 0.5 s used, (2.9 - 0.5) * 60 gives about 144 frames.
  float used = 10 - gm->totalTime;
  Frames(static_cast<int>((2.9f - used) * 60));
  EXPECT_EQ(gm->_gage->color(), green);
  // Twelve frames are 0.2 s, which carries the time from about 2.9 s to about 3.1 s, across the
  // first colour change.
  Frames(12);  // past 3 s
  EXPECT_EQ(gm->_gage->color(), StringExtension::ToColor("yellow"));
  // Measures from the timer again so that rounding in the earlier step does not add up; from 3.1 s
  // this is about 78 frames.
  Frames(static_cast<int>((4.4f - (10 - gm->totalTime)) * 60));
  EXPECT_EQ(gm->_gage->color(), StringExtension::ToColor("yellow"));
  Frames(12);  // past 4.5 s
  EXPECT_EQ(gm->_gage->color(), StringExtension::ToColor("red"));
  // About 5.4 s, or 324 frames, are left here, so a limit of 400 leaves room without hiding a
  // timer that never ends.
  StepUntil([this] { return !gm->AnswerCountDownOK; }, 400);
  EXPECT_EQ(gm->gageTime->text(), "0.0");
  // A round that times out counts the whole ten seconds as reaction time, give or take one frame.
  EXPECT_NEAR(gm->amountReaction, 10.0f, 1.0f / 60);
  EXPECT_EQ(gm->round, 1);
  EXPECT_EQ(gm->corrects, 0);
  // The two entries stay; the missing ones are revealed in red.
  const Color red = StringExtension::ToColor("red");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gm->AnswerText2[static_cast<size_t>(i)]->text(), std::to_string(i + 1));
  EXPECT_NE(gm->AnswerText2[0]->color(), red);
  EXPECT_NE(gm->AnswerText2[1]->color(), red);
  EXPECT_EQ(gm->AnswerText2[2]->color(), red);
  EXPECT_EQ(gm->AnswerText2[3]->color(), red);
  EXPECT_EQ(gm->_gage->color(), green);  // reset when judged
  // The player is told why, and what the slots show now.
  const RoundNotice* notice = gm->gameObject()->GetComponent<RoundNotice>();
  // Stops the test here if a part of the notice is missing, since the lines below follow these
  // pointers.
  ASSERT_TRUE(notice && notice->timeUp && notice->yourAnswer && notice->rightAnswer);
  EXPECT_TRUE(notice->timeUp->gameObject()->activeSelf());
  EXPECT_EQ(notice->timeUp->text(), "Time's up!");
  EXPECT_TRUE(notice->rightAnswer->activeSelf());
  EXPECT_EQ(notice->rightAnswer->GetComponent<Text>()->text(), "Right answer");
  EXPECT_FALSE(notice->yourAnswer->activeSelf());
  // The next round must swap the labels back, or the player's new entries would stand under the
  // heading for the right answer.
  NextRound();
  EXPECT_FALSE(notice->timeUp->gameObject()->activeSelf());
  EXPECT_FALSE(notice->rightAnswer->activeSelf());
  EXPECT_TRUE(notice->yourAnswer->activeSelf());
}

TEST_F(LevelPlay, AConfirmedWrongAnswerIsLabelledWithoutTimeUp) {
  Load(Row(GameMode::Numbers, 3, 10, 2));
  StartPlay();
  ToAnswer();
  SetQuestion(*gm, {1, 2, 3});
  // The middle digit matches, yet one wrong slot is enough to make the round wrong and bring up
  // the label.
  for (int v : {3, 2, 1}) Enter(v);
  Confirm();
  const RoundNotice* notice = gm->gameObject()->GetComponent<RoundNotice>();
  ASSERT_TRUE(notice && notice->timeUp && notice->rightAnswer);
  EXPECT_FALSE(notice->timeUp->gameObject()->activeSelf());
  EXPECT_TRUE(notice->rightAnswer->activeSelf());
}

// The one-second question and a one-second sweep of lit cells both take
// exactly 60 frames at 60 fps.
TEST_F(LevelPlay, TheOneSecondQuestionLastsSixtyFrames) {
  for (int mode : {GameMode::Numbers, GameMode::Geometry, GameMode::Place, GameMode::MovementFlash}) {
    SCOPED_TRACE(mode);
    // The two grid modes get nine values, one for each cell of a 3 by 3 grid; the other two use
    // ten.
    Load(Row(mode, 3, mode == GameMode::Numbers || mode == GameMode::Geometry ? 10 : 9, 1));
    StartPlay();
    int frames = 0;
    // The limit of 100 ends the loop if the question never closes, and the count then fails the
    // check for 60. The count is right only because StartPlay returns as the question begins.
    while (gm->QusstionCountDownOK && frames < 100) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, 60);
  }
}

TEST_F(LevelPlay, RefusedEntriesAndDeletes) {
  Load(Row(GameMode::Numbers, 3, 10, 1));
  StartPlay();
  ToAnswer();
  // Deleting with nothing entered must be refused with the refusal sound and must not take the
  // count below zero.
  TapNamed("KeyDelete");
  EXPECT_EQ(LastSound(), "12.mp3");
  EXPECT_EQ(bm->NumCount, 0);
  for (int v : {4, 5, 6}) Enter(v);
  EXPECT_EQ(LastSound(), "1.mp3");
  // All three slots are full, so a fourth digit is refused and the text stays "456".
  Enter(7);
  EXPECT_EQ(LastSound(), "12.mp3");
  EXPECT_EQ(gm->AnswerText, "456");
  TapNamed("KeyDelete");
  EXPECT_EQ(LastSound(), "3.mp3");
  EXPECT_EQ(gm->AnswerText, "45");
  EXPECT_EQ(gm->AnswerText2[2]->text(), "");
  EXPECT_EQ(gm->AnswerButton2Image[2]->sprite(), gm->defaultAnswerButton);
  // The deleted slot must be free again: "45" takes the 8 and becomes "458".
  Enter(8);
  EXPECT_EQ(gm->AnswerText, "458");
}

// Every mode takes the last entry back to a blank slot or cell, and the entry
// before it shows at once, its press effect cut short.
TEST_F(LevelPlay, EveryModeTakesTheLastEntryBack) {
  // Names the kind of display a mode uses for its entries, which selects the checks made after the
  // deletion.
  enum Shows { Digits, Pictures, ShapePicture, Cells, OrderedCells };
  struct Case {
    const char* name;
    int mode;
    bool flashGeo;
    int values;
    Shows shows;
  };
  const Case cases[] = {
      {"numbers", GameMode::Numbers, false, 10, Digits},
      {"geometry", GameMode::Geometry, false, 10, Pictures},
      {"place", GameMode::Place, false, 9, Cells},
      {"shape", GameMode::Shape, false, 4, ShapePicture},
      {"movement flash", GameMode::MovementFlash, false, 9, OrderedCells},
      {"flashed digits", GameMode::Flash, false, 10, Digits},
      {"flashed pictures", GameMode::Flash, true, 10, Pictures},
  };
  // Set before the loop so that the shape case finds its pictures when its level loads.
  bundles->CacheShape0 = GeneratedBundle("shape0");
  int level = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool one = c.shows == ShapePicture;  // a shape level asks for one item
    LevelConfig row = Row(c.mode, one ? 1 : 2, c.values, 1);
    row.level = ++level;
    row.FlashGeo = c.flashGeo;
    Load(row);
    StartPlay();
    ToAnswer();
    // Both values stay below 4, the smallest value count among the cases, so the same entries are
    // valid in every mode.
    const int first = 2, second = 3;
    Enter(first);
    if (!one) Enter(second);
    TapNamed("KeyDelete");
    EXPECT_EQ(bm->NumCount, one ? 0 : 1);
    EXPECT_EQ(gm->AnswerText, one ? "" : "2");
    // The index of the entry just taken back: 0 where the level asks for one item, otherwise 1.
    const size_t k = one ? 0 : 1;
    switch (c.shows) {
      case Digits:
        EXPECT_EQ(gm->AnswerText2[1]->text(), "");
        EXPECT_EQ(gm->AnswerText2[0]->text(), "2");
        EXPECT_TRUE(gm->AnswerText2[0]->enabled());
        break;
      case Pictures:
        EXPECT_FALSE(gm->AnswerImage2[1]->enabled());
        EXPECT_TRUE(gm->AnswerImage2[0]->enabled());
        EXPECT_EQ(gm->AnswerImage2[0]->sprite(), gm->GeoSprites[first]);
        break;
      case ShapePicture: EXPECT_FALSE(gm->ShapeModeImage->enabled()); break;
      // These cells also carry the order of entry as text, so the first one must still read "1".
      // The remaining checks are the same as for plain cells, hence the fall through.
      case OrderedCells:
        EXPECT_EQ(bm->MoveText[second]->text(), "");
        EXPECT_EQ(bm->MoveText[first]->text(), "1");
        EXPECT_TRUE(bm->MoveText[first]->enabled());
        [[fallthrough]];
      case Cells:
        EXPECT_EQ(gm->AnserButtons[second]->GetComponent<Image>()->sprite(), gm->defaultAnswerButton);
        // The array is indexed by order of entry, not by cell, and -1 marks a place without an
        // entry.
        EXPECT_EQ(bm->InputNumArray[k], -1);
        break;
    }
    if (c.shows != Cells && c.shows != OrderedCells) {
      EXPECT_EQ(gm->AnswerButton2Image[k]->sprite(), gm->defaultAnswerButton);
    }
    // The same entry made again is judged as if never taken back.
    Enter(second);
    // The question is set to what now stands entered, {3} for a shape level and {2, 3} otherwise,
    // so a leftover of the deleted entry would make the round wrong.
    SetQuestion(*gm, one ? std::vector<int>{second} : std::vector<int>{first, second});
    Confirm();
    EXPECT_EQ(gm->corrects, 1);
  }
}

TEST_F(LevelPlay, AOneRoundLevelFinishesAtOnce) {
  Load(Row(GameMode::Numbers, 3, 10, 1));
  StartPlay();
  ToAnswer();
  Confirm();  // nothing entered: wrong
  EXPECT_EQ(gm->round, 1);
  StepUntil([] { return Open("NumRoundButton"); }, 60);
  EXPECT_EQ(TextOf("NumRoundButton/Label"), "FINISH");
  // The label must stay at the last round and not run on to "2/1".
  EXPECT_EQ(gm->ifUi->round->text(), "1/1");
  NextRound();
  EXPECT_TRUE(gm->resultUI->activeSelf());
  EXPECT_EQ(gm->gameUI, nullptr);
  EXPECT_EQ(GameObject::Find("gameUI"), nullptr);
}

TEST_F(LevelPlay, PlaceJudgesSetsAndMarksMissedAndWrongCells) {
  Load(Row(GameMode::Place, 3, 9, 3));
  StartPlay();
  StepUntil([this] { return gm->AnswerCountDownOK; });
  // The cells take taps only once the grid has shown up.
  EXPECT_FALSE(gm->Buttons[0]->interactable());
  ToAnswer();
  SetQuestion(*gm, {1, 4, 8});
  // Enters 8, 1, 4 for the question 1, 4, 8, so a right result shows that order does not count in
  // this mode. The second tap on 8 must be refused without using up an entry.
  Enter(8);
  Enter(8);
  EXPECT_EQ(LastSound(), "12.mp3");  // a cell is entered once
  EXPECT_EQ(bm->NumCount, 1);
  Enter(1);
  Enter(4);
  Confirm();
  EXPECT_EQ(gm->corrects, 1);
  NextRound();
  ToAnswer();
  SetQuestion(*gm, {1, 4, 8});
  // Entering 1, 4, 5 leaves cell 8 missed and cell 5 wrong, so one round covers both kinds of mark
  // as well as the unmarked right cells.
  Enter(1);
  Enter(4);
  Enter(5);
  TapNamed("KeyDelete");  // take 5 back and enter it again
  EXPECT_EQ(gm->AnserButtons[5]->GetComponent<Image>()->sprite(), gm->defaultAnswerButton);
  Enter(5);
  Confirm();
  EXPECT_EQ(gm->corrects, 1);
  // Cell 5 was entered, deleted and entered again, yet it may be listed only once.
  EXPECT_EQ(gm->PlaceIncorrectNum, std::vector<std::int32_t>{5});
  EXPECT_EQ(gm->_answerButtonsImage[8]->sprite(), gm->sprites[0]);
  EXPECT_EQ(gm->_answerButtonsImage[5]->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(gm->_answerButtonsImage[1]->color(), Color::White());
  // The marks belong to one round; a grey cell or a leftover list entry would spoil the next one.
  NextRound();
  EXPECT_EQ(gm->_answerButtonsImage[5]->color(), Color::White());
  EXPECT_TRUE(gm->PlaceIncorrectNum.empty());
}

// A right answer in a grid: the grid stays at full size with its check for a
// moment, nothing drawn over it, so the player sees the answer judged; it has
// gone before the next-round button takes a tap, and the next round's grid
// shows up again, without the check.
TEST_F(LevelPlay, ARightGridIsSeenJudgedBeforeItLeaves) {
  struct Case {
    int mode;
    bool rotate;
  } cases[] = {{GameMode::Place, false}, {GameMode::Place, true}, {GameMode::MovementFlash, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.rotate ? ", turning" : ""));
    LevelConfig row = Row(c.mode, 3, 9, 3);
    row.PlaceRotate = c.rotate;
    Load(row);
    StartPlay();
    ToAnswer();
    EnterQuestion();
    Confirm();
    ASSERT_EQ(gm->corrects, 1);
    // The grid is found through its first cell and the pointer is kept across NextRound, so the
    // same object has to serve both rounds.
    GameObject* grid = gm->AnserButtons[0]->parent();
    int shown = 0;  // frames at full size after the judgement
    for (int frame = 0; !Open("NumRoundButton") && frame < 600; ++frame) {
      // Counts only frames at practically full size; 0.99 allows for rounding in the scale, and
      // frames of the shrinking grid are left out.
      if (grid->transform().localScale().x >= 0.99f) {
        ++shown;
        EXPECT_TRUE(grid->FindChild("Check")->activeSelf());
        for (const std::string& overlap : test::Overlaps(test::VisibleElements())) ADD_FAILURE() << overlap;
      }
      Frames(1);
    }
    // Eighteen frames are 0.3 s at 60 fps, the least time the judged grid has to stay readable.
    EXPECT_GE(shown, 18) << "the judged grid left at once";
    EXPECT_LE(grid->transform().localScale().x, 0.01f) << "the grid is still there as the next round can start";
    NextRound();
    ToAnswer();
    EXPECT_GE(grid->transform().localScale().x, 0.99f) << "the next round's grid did not show up";
    EXPECT_FALSE(grid->FindChild("Check")->activeSelf());
  }
}

TEST_F(LevelPlay, GeometryRoundsUsePictureKeys) {
  Load(Row(GameMode::Geometry, 3, 6, 2));
  ASSERT_GE(gm->GeoSprites.size(), 6u);
  StartPlay();
  ToAnswer();
  EnterQuestion();
  Confirm();
  EXPECT_EQ(gm->corrects, 1);
  NextRound();
  ToAnswer();
  // Only the first picture differs from the entries 3, 1, 2, so slot 0 must be marked and slot 1
  // must stay as it was.
  SetQuestion(*gm, {0, 1, 2});
  for (int v : {3, 1, 2}) Enter(v);
  Confirm();
  EXPECT_EQ(gm->corrects, 1);
  // The player's entries are kept as made, while the slot itself changes to the right picture, 0
  // in place of 3.
  EXPECT_EQ(gm->A_number, (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(gm->AnswerImage2[0]->sprite(), gm->GeoSprites[0]);
  EXPECT_EQ(gm->AnswerImage[0]->GetComponent<Image>()->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(gm->AnswerImage[1]->GetComponent<Image>()->color(), Color::White());
}

TEST_F(LevelPlay, TheKeyboardPlaysLikeTheKeys) {
  Load(Row(GameMode::Numbers, 3, 10, 2));
  Key(SDLK_RETURN);  // the start button
  // The start came from a key, so this wait takes the place of StartPlay.
  StepUntil([this] { return gm->QusstionCountDownOK; }, 400);
  ToAnswer();
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(LastSound(), "12.mp3");
  // Types a digit sure to differ from the first one, 4 to 5 or 9 to 0, and then deletes it. If
  // Backspace failed, the text compared below would begin with the wrong digit.
  Key(static_cast<SDL_Keycode>(SDLK_0 + (gm->Num[0] + 1) % 10));
  Key(SDLK_BACKSPACE);
  for (int v : gm->Num) Key(static_cast<SDL_Keycode>(SDLK_0 + v));
  EXPECT_EQ(gm->AnswerText, gm->QuestionNumber);
  Key(SDLK_RETURN);
  EXPECT_EQ(gm->corrects, 1);
  Key(SDLK_RETURN);  // the keys are closed and the next button still appears
  EXPECT_EQ(gm->round, 1);
  StepUntil([] { return Open("NumRoundButton"); }, 60);
  Key(SDLK_SPACE);
  StepUntil([this] { return gm->QusstionCountDownOK; }, 120);
  EXPECT_EQ(gm->ifUi->round->text(), "2/2");
}

}  // namespace
}  // namespace tv::test
