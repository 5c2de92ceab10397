// The next-round button, created after every judged round; "FINISH" after
// the last. Its press goes through buttonPressedGame with action 3.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;
class Button;
class GameManager;
class Text;
class buttonPressedGame;

class NumRoundButton : public Component {
 public:
  NumRoundButton();

  Animator* _animator = nullptr;
  Button* _button = nullptr;
  GameManager* _gameManager = nullptr;
  buttonPressedGame* _buttonPressedGame = nullptr;
  Text* _Text = nullptr;

  void Start() override;
  void animeFinish2();
};

}  // namespace tv
