// Keys on the title screen: Escape presses the back button of the page on
// top, Enter presses the main menu's start button.
#pragma once

#include <deque>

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
  std::deque<BackKey> backs;
  // A page that opens over the others (a dialog) is asked first.
  void AddOnTop(GameObject* page, Button* button);
  GameObject* mainUI = nullptr;
  Button* startButton = nullptr;

  void Update() override;
};

}  // namespace tv
