// One stage of the stage list: a range of consecutive levels with its stars
// and lock; a press builds the stage's level list.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace tv {

class Button;
class GameObject;
class SaveManager;
class Setting;
class Text;

class StageSetButton : public Component {
 public:
  StageSetButton();

  std::int32_t StartLevel = 1;
  std::int32_t MaxLevel = 5;
  Text* StageTitle = nullptr;
  Text* Stars = nullptr;
  Text* LevelStars = nullptr;
  GameObject* Lock = nullptr;
  SaveManager* saveManager = nullptr;
  Template LevelButton;
  GameObject* LevelContents = nullptr;
  Button* _button = nullptr;
  Setting* setting = nullptr;
  // Distance between two level buttons of the list, top to bottom.
  float LevelSpacing = 230;

  void Start() override;
  void LevelSet();
};

}  // namespace tv
