// Whole levels played headless by tapping the on-screen buttons as a player
// does: start panel, countdown, questions, answers, judgement and the result.
#include <gtest/gtest.h>

#include "menus/StringExtension.h"
#include "platform/ui/Image.h"
#include "play/ComboEffect.h"
#include "play/informationUI.h"
#include "play/PlayFixture.h"

namespace tv::test {
namespace {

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
    EXPECT_NE(GameObject::Find("correctEffect2"), nullptr);
    EXPECT_EQ(GameObject::Find("correctEffect1"), nullptr);
    GameObject* combo = GameObject::Find("Combo");
    if (r == 0) {
      EXPECT_EQ(combo, nullptr);
    } else {
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->GetComponent<ComboEffect>()->Num[0]->sprite(), gm->Numbers[static_cast<size_t>(r + 1)]);
    }
    EXPECT_EQ(gm->ifUi->correct->text(), std::to_string(r + 1));
    StepUntil([] { return Open("NumRoundButton"); }, 60);
    EXPECT_EQ(TextOf("NumRoundButton/Label") == "FINISH", r == 2);
    NextRound();
    if (r < 2) {
      EXPECT_EQ(gm->ifUi->round->text(), std::to_string(r + 2) + "/3");
      EXPECT_EQ(GameObject::Find("correctEffect2"), nullptr);
    }
  }
  // The last press went to the result panel.
  EXPECT_TRUE(gm->resultUI->activeSelf());
  EXPECT_EQ(gm->gameUI, nullptr);
}

}  // namespace
}  // namespace tv::test
