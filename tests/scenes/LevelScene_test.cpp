// The level scenes registered from the shipped table, and what one needs to play.
#include "scenes/LevelScene.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/SpriteRenderer.h"
#include "play/PlayFixture.h"
#include "scenes/Scenes.h"

namespace tv::test {
namespace {

class LevelScene : public PlayFixture {};

TEST_F(LevelScene, EveryRowOfTheTableIsAScene) {
  RegisterLevelScenes();
  for (int n = 1; n <= 100; ++n) EXPECT_TRUE(SceneManager::Exists(n)) << n;
  for (int n = 1; n <= 15; ++n) EXPECT_TRUE(SceneManager::Exists("Challenge" + std::to_string(n))) << n;
  EXPECT_FALSE(SceneManager::Exists(101));
}

TEST_F(LevelScene, EachModeBuildsWhatTheControllerLooksFor) {
  RegisterLevelScenes();
  for (int level : {1, 2, 3, 4, 5, 6}) {  // the six modes, in table order
    SCOPED_TRACE("Level" + std::to_string(level));
    LoadScene("Level" + std::to_string(level));
    Frames(1);
    GameManager* manager = GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
    EXPECT_EQ(manager->level, level);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), level);
    EXPECT_NE(manager->ButtonAnimator, nullptr);
    EXPECT_NE(manager->QuestionAnimator, nullptr);
    EXPECT_FALSE(manager->Buttons.empty());
    EXPECT_EQ(manager->Buttons.size(), manager->randombutton.size());
    EXPECT_NE(manager->bg->sprite(), nullptr);
    EXPECT_FALSE(manager->AnswerButtons->activeSelf());
    EXPECT_NE(GameObject::Find("StartButton"), nullptr);
    bool slots = manager->gameMode != GameMode::Place && manager->gameMode != GameMode::MovementFlash;
    EXPECT_EQ(manager->AnswerButton2 != nullptr, slots);
    EXPECT_EQ(manager->AnserButtons.size(), slots ? 0u : static_cast<size_t>(manager->randomNum));
    EXPECT_FALSE(Logged("Button: no handler"));
  }
  for (const auto& e : logLines) EXPECT_NE(e.type, LogType::Error) << e.message;
}

}  // namespace
}  // namespace tv::test
