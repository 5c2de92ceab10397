// A follow-up button of the result panel (Retry, Next, Home, Rate us): its
// press starts the panel's black-out and its own pressed animation.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Animator;
class SESystem;
class resultAnime;

class ResultButtons : public Component {
 public:
  ResultButtons();

  Animator* animator = nullptr;
  resultAnime* _resultAnime = nullptr;
  Animator* ThisAnimator = nullptr;
  SESystem* _SESystem = nullptr;

  void Start() override;
  void ButtonSet(int _num);
  void SE(int _seNum);

 private:
  // A button may be tapped in the frame it appears, before its start hook.
  void Refs();
};

}  // namespace tv
