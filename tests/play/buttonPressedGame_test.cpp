// The level buttons' pulse: every action number, run once the pulse is over,
// in a real level scene with its result panel.
#include "play/buttonPressedGame.h"

#include <map>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "play/informationUI.h"
#include "results/resultAnime.h"
#include "scenes/LevelScene.h"
#include "support/ResultFixture.h"

namespace tv {
namespace {

class GamePulse : public test::ResultFixture {
 protected:
  void SetUp() override {
    ResultFixture::SetUp();
    SceneManager::Register("Title", 101, [this](Scene&) { ++builds["Title"]; });
    SceneManager::Register("Level6", 6, [this](Scene&) { ++builds["Level6"]; });
  }
  // Level 5 of `mode`, counted each time it is built; the pulse on a button
  // of its own at the scene's root.
  void Open(int mode) {
    LevelConfig row = mode == GameMode::MovementFlash ? test::Row(mode, 4, 9) : Level(5, 10);
    row.level = 5;
    SceneManager::Register("Level5", 5, [this, row](Scene&) {
      ++builds["Level5"];
      BuildLevelScene(row);
    });
    builds.clear();
    logLines.clear();
    LoadScene("Level5");
    gm = GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
    bm = gm->gameObject()->GetComponent<ButtonManager>();
    Frames(1);
    pulse = GameObject::Create("Pulse")->AddComponent<buttonPressedGame>();
    Frames(1);
  }
  // A press, and the frames until the pulse is over and its action has run.
  void Press(int action) {
    pulse->ButtonPressed(action);
    Frames(1);
    EXPECT_LT(pulse->transform().localScale().x, 1.0f) << "the action waits for the pulse";
    Frames(10);
  }

  buttonPressedGame* pulse = nullptr;
  std::map<std::string, int> builds;
};

TEST_F(GamePulse, EveryActionNumberLeavesTheLevelItsWay) {
  struct Case {
    int action;
    bool onResult;     // pressed on the result panel
    const char* built;  // the scene built after it
    bool gassFring;
  };
  const Case cases[] = {
      {0, false, "Level5", true},   // Retry, with its debug line
      {1, false, "Title", false},   // GoTitle
      {2, false, "Level6", false},  // Next
      {4, true, "Title", false},    // the result panel's black-out to the title
      {7, false, "Level5", false},  // any other number: Retry
      {-1, false, "Level5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action));
    Open(GameMode::Numbers);
    if (c.onResult) {
      EndLevel(7, 20);
      pulse = GameObject::Create("Pulse")->AddComponent<buttonPressedGame>();
      Frames(1);
    }
    Press(c.action);
    if (c.onResult) {
      auto* result = GameObject::FindWithTag("Result");
      ASSERT_NE(result, nullptr);
      EXPECT_EQ(result->GetComponent<resultAnime>()->ButtonType, 2);
      EXPECT_TRUE(result->GetComponent<Animator>()->GetBool("black_out"));
      Frames(40);  // the black-out
      EXPECT_TRUE(Logged("Home Button Pressed"));
    }
    EXPECT_EQ(builds[c.built], c.built == std::string("Level5") ? 2 : 1);
    EXPECT_EQ(Logged("Gass fring"), c.gassFring);
  }
}

TEST_F(GamePulse, NextRoundActionCountsDownClearsTheSweepNumbersAndRemovesItsButton) {
  for (int mode : {GameMode::Numbers, GameMode::MovementFlash}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Open(mode);
    for (Text* t : bm->MoveText) t->SetText("3");
    gm->round = 3;
    gm->ifUi->round->SetText("");
    Press(3);
    EXPECT_EQ(gm->ifUi->round->text(), "4/10") << "the next round has started";
    EXPECT_EQ(GameObject::Find("Pulse"), nullptr);
    if (mode == GameMode::MovementFlash) {
      ASSERT_FALSE(bm->MoveText.empty());
      for (Text* t : bm->MoveText) EXPECT_EQ(t->text(), "");
    }
    EXPECT_EQ(builds["Level5"], 1);
  }
}

}  // namespace
}  // namespace tv
