// Answer-key animation flags, and the moment the keys take presses.
#include "play/buttonNumAnime.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "play/ButtonManager.h"
#include "play/GameModes.h"

namespace tv {
// Reacts to named messages, which the constructor binds to methods, by clearing Animator flags and
// handing the round on to the GameManager. Awake caches the Animator, Start the managers and the
// key objects, and the handlers work on those pointers, passing over a null one. showupEnd does
// the most: it opens the keys for input, stops the Animator and resets the look of the keys.
buttonNumAnime::buttonNumAnime() {
  RegisterHandler("animeEnd", &buttonNumAnime::animeEnd);
  RegisterHandler("not_clear_animeEnd", &buttonNumAnime::not_clear_animeEnd);
  RegisterHandler("showupEnd", &buttonNumAnime::showupEnd);
  RegisterHandler("showupfalse", &buttonNumAnime::showupfalse);
  RegisterHandler("instanceNextRoundButon", &buttonNumAnime::instanceNextRoundButon);
}

void buttonNumAnime::Awake() { buttonAnime = gameObject()->GetComponent<Animator>(); }

void buttonNumAnime::Start() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) {
    _gameManager = o->GetComponent<GameManager>();
    _buttonManager = o->GetComponent<ButtonManager>();
  }
  Buttons.clear();
  ButtonAdd.clear();
  // In a mode without KeyLooks both lists stay empty.
  if (!_gameManager || !_gameManager->mode().KeyLooks()) return;
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* key = gameObject()->GetChild(i);
    Buttons.push_back(key);
    // showupEnd walks both lists with one index, so they must keep the same length and order. An
    // entry may be null, which is tested there.
    ButtonAdd.push_back(key->FindChild("add"));
  }
}

void buttonNumAnime::animeEnd() {
  if (!buttonAnime) return;
  buttonAnime->SetBool("okPressed", false);
  buttonAnime->SetBool("showUp", false);
}

void buttonNumAnime::not_clear_animeEnd() {
  if (!buttonAnime) return;
  buttonAnime->SetBool("not_cleared", false);
  buttonAnime->SetBool("showUp", false);
}

void buttonNumAnime::showupEnd() {
  if (buttonAnime) buttonAnime->SetBool("showUp", false);
  // A round confirmed while the keys were still showing up stays closed.
  if (_gameManager && _gameManager->AnswerCountDownOK) _gameManager->ButtonActivate(true);
  // The flag is cleared while the Animator is still enabled. Nothing in this class enables it
  // again.
  if (buttonAnime) buttonAnime->SetEnabled(false);
  if (_gameManager && _gameManager->mode().KeyLooks()) {
    for (size_t i = 0; i < Buttons.size(); ++i) {
      Buttons[i]->transform().SetRotation(0);
      if (Image* image = Buttons[i]->GetComponent<Image>()) image->SetMaterial(Material::None);
      if (ButtonAdd[i]) ButtonAdd[i]->SetActive(false);
    }
  }
  Log::Info("Set Button rotate and off add");
}

void buttonNumAnime::showupfalse() {
  if (buttonAnime) buttonAnime->SetBool("showUp", false);
}

void buttonNumAnime::instanceNextRoundButon() {
  if (_gameManager) _gameManager->InstanceNumRoundButton();
}

}  // namespace tv
