// On the question panel: its show-up animation's end starts the question.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GameManager;

class QuestionAnime : public Component {
 public:
  QuestionAnime();

  GameManager* _gameManager = nullptr;

  void Start() override;
  void QuestionAnimeFinish();
};

}  // namespace tv
