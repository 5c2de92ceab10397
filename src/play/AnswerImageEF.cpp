// Press effect: picks its colour, and at its end reveals the entry under it.
#include "play/AnswerImageEF.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "play/AnswerImageSetting.h"
#include "play/GameManager.h"

namespace tv {

AnswerImageEF::AnswerImageEF() { RegisterHandler("EffectAnimeFinish", &AnswerImageEF::EffectAnimeFinish); }

void AnswerImageEF::Start() { SetUp(); }

void AnswerImageEF::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (GameObject* o = GameObject::FindWithTag("GameController")) gamemanager = o->GetComponent<GameManager>();
  GameObject* parent = gameObject()->parent();
  parentButton = parent ? parent->GetComponent<Image>() : nullptr;
  AnswerImageSetting* parts = parent ? parent->GetComponent<AnswerImageSetting>() : nullptr;
  auto pictures = [&](bool on) {
    for (Image* image : _image) {
      if (image) image->SetEnabled(on);
    }
  };
  const int mode = gamemanager ? gamemanager->gameMode : -1;
  switch (mode) {
    case GameMode::Numbers:
    case GameMode::Flash:
      brotherText = parts ? parts->_text : nullptr;
      pictures(false);
      if (gamemanager->FlashGeo) {
        brotherImage = parts ? parts->_image : nullptr;
        pictures(true);
      }
      break;
    case GameMode::Geometry:
      brotherImage = parts ? parts->_image : nullptr;
      pictures(true);
      break;
    case GameMode::MovementFlash: brotherText = parts ? parts->_text : nullptr; break;
    default: break;
  }
  ButtonSet();
}

void AnswerImageEF::ButtonSet() {
  if (!gamemanager || gamemanager->buttons2.empty()) return;
  num = Random::Range(0, static_cast<int>(gamemanager->buttons2.size()));
  for (Image* piece : efImage) {
    if (piece) piece->SetSprite(gamemanager->buttons2[static_cast<size_t>(num)]);
  }
}

void AnswerImageEF::FinishNow() {
  SetUp();
  if (!finished_) EffectAnimeFinish();
}

void AnswerImageEF::EffectAnimeFinish() {
  finished_ = true;
  if (!gamemanager) return;
  switch (gamemanager->gameMode) {
    case GameMode::Numbers:
    case GameMode::MovementFlash:
    case GameMode::Flash:
      if (brotherText) brotherText->SetEnabled(true);
      if (gamemanager->FlashGeo && brotherImage) brotherImage->SetEnabled(true);
      break;
    case GameMode::Geometry:
      if (brotherImage) {
        brotherImage->SetEnabled(true);
        Log::Info("effect Anime end!!" + (brotherImage->sprite() ? brotherImage->sprite()->name() : std::string()));
      }
      break;
    case GameMode::Shape:
      if (gamemanager->ShapeModeImage) gamemanager->ShapeModeImage->SetEnabled(true);
      break;
    default: break;
  }
  if (parentButton && static_cast<size_t>(num) < gamemanager->buttons2.size()) {
    parentButton->SetSprite(gamemanager->buttons2[static_cast<size_t>(num)]);
  }
}

}  // namespace tv
