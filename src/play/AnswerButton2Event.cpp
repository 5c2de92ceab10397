// Slot-row animation flags, reset at each animation's end.
#include "play/AnswerButton2Event.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace tv {

// Binds each handler to the name it is called by; a name changed here must change wherever it is
// raised too.
AnswerButton2Event::AnswerButton2Event() {
  RegisterHandler("cleraAnimeEnd", &AnswerButton2Event::cleraAnimeEnd);
  RegisterHandler("not_cleraAnimeEnd", &AnswerButton2Event::not_cleraAnimeEnd);
  RegisterHandler("Pressed", &AnswerButton2Event::Pressed);
}

// Stays null when the object has no Animator, and the handlers then do nothing.
void AnswerButton2Event::Awake() { _animator = gameObject()->GetComponent<Animator>(); }

void AnswerButton2Event::cleraAnimeEnd() {
  if (_animator) _animator->SetBool("clear", false);
}

void AnswerButton2Event::not_cleraAnimeEnd() {
  if (_animator) _animator->SetBool("not_clear", false);
}

void AnswerButton2Event::Pressed() {
  // This parameter is an integer, so it is reset to 0, not false.
  if (_animator) _animator->SetInteger("pressed", 0);
}

}  // namespace tv
