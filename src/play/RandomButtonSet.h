// Gives an answer key a random candy look from the "buttons" sheet, at start
// and before each new round.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameManager;
class Image;

class RandomButtonSet : public Component {
 public:
  Image* button = nullptr;
  GameManager* gameManager = nullptr;

  void Start() override;
  void ButtonSet();
};

}  // namespace tv
