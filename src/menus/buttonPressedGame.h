// Press feedback of a level scene's buttons: a shrink-and-grow pulse, then
// the action chosen by the number the button passed (retry, title, next,
// next round, result back to title).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class ButtonManager;
class GameManager;
class SESystem;

class buttonPressedGame : public Component {
 public:
  buttonPressedGame();

  float defaultScale = 1;
  float maxScale = 0.9f;
  float scaleSpeed = 2;
  std::int32_t animePhase = 0;
  std::int32_t buttonNum = 0;
  SESystem* _SESystem = nullptr;
  ButtonManager* buttonManager = nullptr;
  GameManager* _gameManager = nullptr;

  void Start() override;
  void Update() override;
  void ButtonPressed(int _buttonNum);

 private:
  void Action();
};

}  // namespace tv
