// Hands the end of the question panel's show-up to the round controller.
#include "play/QuestionAnime.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "play/GameManager.h"

namespace tv {

QuestionAnime::QuestionAnime() { RegisterHandler("QuestionAnimeFinish", &QuestionAnime::QuestionAnimeFinish); }

void QuestionAnime::Start() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) _gameManager = o->GetComponent<GameManager>();
}

void QuestionAnime::QuestionAnimeFinish() {
  // The panel shows up again next round when "showUp" is set anew.
  if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetBool("showUp", false);
  if (_gameManager) _gameManager->QuestionSet();
}

}  // namespace tv
