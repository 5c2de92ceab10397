// The level scenes registered from the shipped table, and what one needs to play.
#include "scenes/LevelScene.h"
#include "play/LevelTable.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "support/PlayFixture.h"
#include "play/shape.h"
#include "scenes/Scenes.h"

namespace tv::test {
namespace {

class LevelScene : public PlayFixture {};

// The shipped table, read as the game reads it at start.
void RegisterShippedLevels() {
  std::string error;
  auto table = LevelTable::Load(LevelTable::DefaultPath(), error);
  ASSERT_TRUE(table) << error;
  RegisterLevelScenes(*table);
}

TEST_F(LevelScene, EveryRowOfTheTableIsAScene) {
  RegisterShippedLevels();
  for (int n = 1; n <= 100; ++n) EXPECT_TRUE(SceneManager::Exists(n)) << n;
  for (int n = 1; n <= 15; ++n) EXPECT_TRUE(SceneManager::Exists("Challenge" + std::to_string(n))) << n;
  EXPECT_FALSE(SceneManager::Exists(101));
}

TEST_F(LevelScene, EachModeBuildsWhatTheControllerLooksFor) {
  RegisterShippedLevels();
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

TEST_F(LevelScene, FlashAndShapeLevelsBuildTheirPlacesAndKeys) {
  RegisterShippedLevels();
  auto open = [&](const std::string& name) {
    LoadScene(name);
    Frames(1);
    return GameObject::FindWithTag("GameController")->GetComponent<GameManager>();
  };
  {
    SCOPED_TRACE("a shape level on bundle 2");
    GameManager* manager = open("Level59");
    shape* sp = manager->gameObject()->GetComponent<shape>();
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(manager->sp, sp);
    EXPECT_EQ(sp->gameLevel, 2);
    EXPECT_NE(sp->q_image, nullptr);
    EXPECT_NE(manager->ShapeModeImage, nullptr);
    for (int v = 0; v < 4; ++v) {
      ASSERT_NE(sp->a_image[static_cast<size_t>(v)], nullptr) << v;
      EXPECT_EQ(sp->a_image[static_cast<size_t>(v)]->gameObject()->parent()->name(), "Key" + std::to_string(v)) << v;
    }
    EXPECT_EQ(manager->Buttons.size(), 6u);  // four shape keys, delete and confirm
  }
  {
    SCOPED_TRACE("a lit sweep");
    GameManager* manager = open("Level5");
    EXPECT_EQ(manager->QuestionImagePlace.size(), 9u);
    ASSERT_EQ(manager->sprites.size(), 1u);
    ASSERT_NE(manager->sprites[0], nullptr);
    EXPECT_EQ(manager->sprites[0]->name(), "buttons2_0");
    ButtonManager* keys = manager->gameObject()->GetComponent<ButtonManager>();
    ASSERT_EQ(keys->MoveText.size(), 9u);
    for (Text* t : keys->MoveText) EXPECT_NE(t, nullptr);
  }
  {
    SCOPED_TRACE("flashed pictures");
    GameManager* manager = open("Level28");
    ASSERT_EQ(manager->QuestionNumber2.size(), 1u);
    ASSERT_EQ(manager->QuestionGeometry2.size(), 1u);
    // The picture place turns with the digit place.
    EXPECT_EQ(manager->QuestionGeometry2[0]->gameObject()->parent(), manager->QuestionNumber2[0]->gameObject());
    EXPECT_FALSE(manager->GeoSprites.empty());
  }
  for (const auto& e : logLines) EXPECT_NE(e.type, LogType::Error) << e.message;
}

// A mode number no build of the game knows (a table from a later version, a
// hand-edited row) still builds a whole scene, laid out as the numbers mode,
// and the controller plays nothing with it.
TEST_F(LevelScene, AnUnknownModeIsLaidOutAsTheNumbersMode) {
  for (int mode : {-1, 6, 1000}) {
    SCOPED_TRACE(mode);
    Load(Row(mode, 3, 10));
    Frames(5);
    GameObject* hint = GameObject::Find("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Text>()->text(), "Remember the numbers!");
    EXPECT_EQ(gm->Buttons.size(), 12u);  // ten value keys, delete and confirm
    EXPECT_EQ(gm->gameObject()->GetComponent<shape>(), nullptr);
    EXPECT_EQ(gm->AnswerImage.size(), 3u);
  }
}

}  // namespace
}  // namespace tv::test
