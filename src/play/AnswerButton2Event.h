// On the row of answer slots: clears the flags of its correct and wrong
// animations when they end.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;

class AnswerButton2Event : public Component {
 public:
  AnswerButton2Event();

  Animator* _animator = nullptr;

  void Awake() override;
  void cleraAnimeEnd();
  void not_cleraAnimeEnd();
  void Pressed();
};

}  // namespace tv
