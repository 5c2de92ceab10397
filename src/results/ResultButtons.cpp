// Result panel buttons: a press records the choice and starts the black-out.
#include "results/ResultButtons.h"

#include "audio/SESystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "results/resultAnime.h"

namespace tv {

ResultButtons::ResultButtons() {
  // ResultButtons.h gives these names no caller of their own: they are how a press reaches the
  // methods, so a rename here must be matched wherever the name is sent.
  RegisterHandler("ButtonSet", &ResultButtons::ButtonSet);
  RegisterHandler("SE", &ResultButtons::SE);
}

void ResultButtons::Start() { Refs(); }

void ResultButtons::Refs() {
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("Result")) {
    animator = o->GetComponent<Animator>();
    _resultAnime = o->GetComponent<resultAnime>();
  }
  ThisAnimator = gameObject()->GetComponent<Animator>();
}

// The choice is stored before "black_out" is set because resultAnime::BlackOutFinish switches on
// ButtonType. A second press before then replaces the first. The panel's animator is enabled
// first, since resultAnime::animeFinish switches it off.
void ResultButtons::ButtonSet(int _num) {
  if (!_resultAnime || !animator) Refs();
  if (_resultAnime) _resultAnime->ButtonType = _num;
  if (animator) {
    animator->SetEnabled(true);
    animator->SetBool("black_out", true);
  }
  if (ThisAnimator) ThisAnimator->SetBool("Pressed", true);
}

void ResultButtons::SE(int _seNum) {
  if (_SESystem) _SESystem->SEPlay(_seNum);
}

}  // namespace tv
