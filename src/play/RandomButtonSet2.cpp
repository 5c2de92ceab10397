// Draws from sprites 1 .. n-1 of its folder: sprite 0 is the neutral look.
#include "play/RandomButtonSet2.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"

namespace tv {

RandomButtonSet2::RandomButtonSet2() { RegisterHandler("ButtonSet", &RandomButtonSet2::ButtonSet); }

void RandomButtonSet2::Start() {
  button = gameObject()->GetComponent<Image>();
  sprites = Resources::LoadAllSprites(fileName);
  // Without StartSet the image keeps its look until "ButtonSet" is called; the sprites are loaded
  // either way.
  if (StartSet) ButtonSetStart();
}

void RandomButtonSet2::ButtonSetStart() { ButtonSet(); }

void RandomButtonSet2::ButtonSet() {
  // Two sprites are the least that leave a choice besides sprite 0: five give k from 1 to 4, while
  // one leaves the image as it is.
  if (!button || sprites.size() < 2) return;
  int k = Random::Range(1, static_cast<int>(sprites.size()));
  button->SetSprite(sprites[static_cast<size_t>(k)]);
}

}  // namespace tv
