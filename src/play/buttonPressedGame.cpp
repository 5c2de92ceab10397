// The level buttons' pulse and their actions, run once the pulse is over.
#include "play/buttonPressedGame.h"

#include "audio/SESystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "play/ButtonManager.h"
#include "play/GameManager.h"

namespace tv {

// Delays the action of a level button until its press pulse is over. The "ButtonPressed" message
// passes the number to BeginPulse, and PulseEnded later switches on buttonNum to choose the
// action. Start looks up the managers those actions go through, and an action whose manager is
// missing is skipped.
buttonPressedGame::buttonPressedGame() { RegisterHandler("ButtonPressed", &buttonPressedGame::ButtonPressed); }

void buttonPressedGame::Start() {
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) {
    buttonManager = o->GetComponent<ButtonManager>();
    _gameManager = o->GetComponent<GameManager>();
  }
}

void buttonPressedGame::ButtonPressed(int _buttonNum) { BeginPulse(_buttonNum); }

void buttonPressedGame::PulseEnded() {
  switch (buttonNum) {
    case 1:
      if (buttonManager) buttonManager->GoTitle();
      break;
    case 2:
      if (buttonManager) buttonManager->Next();
      break;
    case 3:
      if (_gameManager) _gameManager->CheckAnswerCountDown();
      // The button goes after the countdown check, and it goes even when there was no GameManager
      // to ask.
      GameObject::Destroy(gameObject());
      break;
    case 4:
      // Home: the panel's black-out ends in BlackOutFinish, which reads ButtonType.
      if (GameObject* result = GameObject::FindWithTag("Result")) {
        // Sent before the animation starts, so the type is in place when the black-out ends.
        result->SendMessage("ButtonTypeSet", 2);
        if (Animator* a = result->GetComponent<Animator>()) {
          a->SetEnabled(true);
          // A negative index means the controller has no such parameter; the flag is then left
          // unset.
          if (a->controller() && a->controller()->FindParameter("black_out") >= 0) a->SetBool("black_out", true);
        }
      }
      break;
    default:
      // Any number outside 1 to 4 retries; 0 merely adds a log line.
      if (buttonNum == 0) Log::Info("Gass fring");
      if (buttonManager) buttonManager->Retry();
      break;
  }
}

}  // namespace tv
