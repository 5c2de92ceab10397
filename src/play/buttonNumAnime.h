// On the answer keys (tagged "numButton"): the end handlers of their show-up,
// correct and wrong animations.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Animator;
class ButtonManager;
class GameManager;
class GameObject;

class buttonNumAnime : public Component {
 public:
  buttonNumAnime();

  Animator* buttonAnime = nullptr;
  GameManager* _gameManager = nullptr;
  ButtonManager* _buttonManager = nullptr;
  std::vector<GameObject*> Buttons;
  std::vector<GameObject*> ButtonAdd;

  void Awake() override;
  void Start() override;
  void animeEnd();
  void not_clear_animeEnd();
  void showupEnd();
  void showupfalse();
  void instanceNextRoundButon();
};

}  // namespace tv
