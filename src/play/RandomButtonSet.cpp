// Random key looks from the sheet the round controller loaded.
#include "play/RandomButtonSet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "play/GameManager.h"

namespace tv {

void RandomButtonSet::Start() {
  button = gameObject()->GetComponent<Image>();
  if (GameObject* o = GameObject::FindWithTag("GameController")) gameManager = o->GetComponent<GameManager>();
  // Comes last because ButtonSet returns without a change while the image or the controller is
  // unset.
  ButtonSet();
}

void RandomButtonSet::ButtonSet() {
  if (!button || !gameManager || gameManager->buttons.empty()) return;
  // The upper bound has to be exclusive: with six looks k may be 0 to 5, and 6 would index past
  // the end.
  int k = Random::Range(0, static_cast<int>(gameManager->buttons.size()));
  button->SetSprite(gameManager->buttons[static_cast<size_t>(k)]);
}

}  // namespace tv
