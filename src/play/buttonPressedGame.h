// Press feedback of a level scene's buttons: a shrink-and-grow pulse, then
// the action chosen by the number the button passed (retry, title, next,
// next round, result back to title).
#pragma once

#include "widgets/PressPulseButton.h"

namespace tv {

class ButtonManager;
class GameManager;

class buttonPressedGame : public PressPulseButton {
 public:
  buttonPressedGame();

  ButtonManager* buttonManager = nullptr;
  GameManager* _gameManager = nullptr;

  void Start() override;
  void ButtonPressed(int _buttonNum);

 private:
  void PulseEnded() override;
};

}  // namespace tv
