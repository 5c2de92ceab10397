// Press effect: picks its colour, and at its end reveals the entry under it.
#include "play/AnswerImageEF.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "play/AnswerImageSetting.h"
#include "play/GameModes.h"

namespace tv {

AnswerImageEF::AnswerImageEF() { RegisterHandler("EffectAnimeFinish", &AnswerImageEF::EffectAnimeFinish); }

void AnswerImageEF::Start() { SetUp(); }

// Start and FinishNow both come here, and the flag lets only the first call through, so an effect
// ended before its Start has run still finds its manager, parent image and mode wiring.
void AnswerImageEF::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (GameObject* o = GameObject::FindWithTag("GameController")) gamemanager = o->GetComponent<GameManager>();
  GameObject* parent = gameObject()->parent();
  parentButton = parent ? parent->GetComponent<Image>() : nullptr;
  if (gamemanager) gamemanager->mode().EffectSetUp(*this, parent ? parent->GetComponent<AnswerImageSetting>() : nullptr);
  ButtonSet();
}

void AnswerImageEF::ButtonSet() {
  if (!gamemanager || gamemanager->buttons2.empty()) return;
  // The index stays in num because EffectAnimeFinish gives the parent button the same sprite that
  // the flying pieces carry.
  num = Random::Range(0, static_cast<int>(gamemanager->buttons2.size()));
  for (Image* piece : efImage) {
    if (piece) piece->SetSprite(gamemanager->buttons2[static_cast<size_t>(num)]);
  }
}

void AnswerImageEF::FinishNow() {
  SetUp();
  // Once the animation has reached its own end, a later call changes nothing here.
  if (!finished_) EffectAnimeFinish();
}

void AnswerImageEF::EffectAnimeFinish() {
  finished_ = true;
  if (!gamemanager) return;
  gamemanager->mode().EffectEnded(*this);
  // With an empty sheet num is still 0, so the size test is what prevents a read past the end.
  if (parentButton && static_cast<size_t>(num) < gamemanager->buttons2.size()) {
    parentButton->SetSprite(gamemanager->buttons2[static_cast<size_t>(num)]);
  }
}

}  // namespace tv
