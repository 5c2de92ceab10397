/*
 * Switches the captions after a judgement and back before the next question; a correct answer
 * leaves the answer captions alone, so Clear has to undo a revealed one between rounds.
 */
#include "play/RoundNotice.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tv {
namespace {

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void RoundNotice::Judged(bool correct, bool timedOut) {
  if (timeUp) Show(timeUp->gameObject(), timedOut);
  if (correct) return;
  Show(yourAnswer, false);
  Show(rightAnswer, true);
}

void RoundNotice::Clear() {
  if (timeUp) Show(timeUp->gameObject(), false);
  Show(rightAnswer, false);
  Show(yourAnswer, true);
}

}  // namespace tv
