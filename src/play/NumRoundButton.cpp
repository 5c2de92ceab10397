// Next-round button: closed while it appears, captioned for the last round.
#include "play/NumRoundButton.h"

#include "base/Localizer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"

namespace tv {

NumRoundButton::NumRoundButton() { RegisterHandler("animeFinish2", &NumRoundButton::animeFinish2); }

void NumRoundButton::Start() {
  _animator = gameObject()->GetComponent<Animator>();
  _button = gameObject()->GetComponent<Button>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) _gameManager = o->GetComponent<GameManager>();
  // Stays closed until animeFinish2 opens it; KeyboardInput checks the same state, so Enter and
  // Space can't press it early either.
  if (_button) _button->SetInteractable(false);
  // The caption is chosen once, here: with MaxRound 5, `round` must already be 5 at this point for
  // the last-round wording to appear.
  if (_gameManager && _Text && _gameManager->round == _gameManager->MaxRound) SetWording(_Text, "FINISH", "おわり");
}

void NumRoundButton::animeFinish2() {
  if (_animator) _animator->SetEnabled(false);
  if (_button) _button->SetInteractable(true);
}

}  // namespace tv
