// Keys on the title screen: Escape presses the back button of the page on
// top, Enter presses the main menu's start button.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Button;
class GameObject;

class TitleKeyboard : public Component {
 public:
  struct BackKey {
    GameObject* page;  // shown: Escape presses `button`
    Button* button;
  };
  // Topmost page first: the first shown page's button is pressed.
  std::vector<BackKey> backs;
  GameObject* mainUI = nullptr;
  Button* startButton = nullptr;

  void Update() override;
};

}  // namespace tv
