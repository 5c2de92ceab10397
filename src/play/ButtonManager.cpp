// Answer entry: stores and shows each entry with its press effect, deletes,
// hands the entry to judging, and leaves the level.
#include "play/ButtonManager.h"

#include <algorithm>

#include "ads/ad.h"
#include "audio/SESystem.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/AnswerImageEF.h"
#include "play/AnswerImageSetting.h"
#include "play/GameManager.h"
#include "play/shape.h"

namespace tv {
namespace {

template <class T>
T* At(const std::vector<T*>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : nullptr;
}

std::shared_ptr<Sprite> Picture(const std::vector<std::shared_ptr<Sprite>>& sprites, int n) {
  return n >= 0 && static_cast<size_t>(n) < sprites.size() ? sprites[static_cast<size_t>(n)] : nullptr;
}

}  // namespace

ButtonManager::ButtonManager() {
  RegisterHandler("ButtonPressed", &ButtonManager::ButtonPressed);
  RegisterHandler("NumDelete", &ButtonManager::NumDelete);
  RegisterHandler("CheckAnswer", &ButtonManager::CheckAnswer);
  RegisterHandler("MoveTextReset", &ButtonManager::MoveTextReset);
  RegisterHandler("Retry", &ButtonManager::Retry);
  RegisterHandler("Next", &ButtonManager::Next);
  RegisterHandler("GoTitle", &ButtonManager::GoTitle);
  RegisterHandler("Quit", &ButtonManager::Quit);
}

void ButtonManager::Start() {
  if (GameObject* o = GameObject::FindWithTag("GameController")) gamemanager = o->GetComponent<GameManager>();
  if (GameObject* o = GameObject::FindWithTag("SEAudio")) _SESystem = o->GetComponent<SESystem>();
  _ad = gameObject()->GetComponent<ad>();
  if (!gamemanager) {
    Log::Error("ButtonManager: no GameManager on the object tagged GameController");
    return;
  }
  MaxNum = gamemanager->MaxNum;
  InputNumArray.assign(static_cast<size_t>(std::max(0, MaxNum)), -1);
  if (gamemanager->gameMode == GameMode::MovementFlash) {
    MoveText.clear();
    for (int i = 0; i < gamemanager->randomNum; ++i) {
      GameObject* cell = At(gamemanager->AnserButtons, i);
      AnswerImageSetting* parts = cell ? cell->GetComponent<AnswerImageSetting>() : nullptr;
      MoveText.push_back(parts ? parts->_text : nullptr);
    }
  }
}

void ButtonManager::SEPlay(int number) {
  if (_SESystem) _SESystem->SEPlay(number);
}

void ButtonManager::ButtonPressed(int PressedNum) {
  if (!gamemanager) return;
  GameManager& gm = *gamemanager;
  const int mode = gm.gameMode;
  if (NumCount >= MaxNum) {
    SEPlay(12);
    return;
  }
  if ((mode == GameMode::Place || mode == GameMode::MovementFlash) &&
      std::find(InputNumArray.begin(), InputNumArray.begin() + NumCount, PressedNum) != InputNumArray.begin() + NumCount) {
    SEPlay(12);
    return;
  }
  const int k = NumCount;
  InputNumArray[static_cast<size_t>(k)] = PressedNum;
  Answer += std::to_string(PressedNum);
  gm.AnswerText = Answer;

  auto makeEffect = [&](GameObject* parent) -> AnswerImageEF* {
    if (!answerButtonEffect || !parent) return nullptr;
    GameObject* o = GameObject::Instantiate(*answerButtonEffect, parent);
    o->transform().SetLocalPosition({0, 0, 0});
    o->SetAsFirstSibling();
    o->transform().SetLocalScale({1, 1, 1});
    return o->GetComponent<AnswerImageEF>();
  };
  auto showDigit = [&] {
    if (Text* t = At(gm.AnswerText2, k)) {
      t->SetText(std::to_string(PressedNum));
      t->SetEnabled(false);
    }
    if (AnswerImageEF* ef = makeEffect(At(gm.AnswerImage, k))) {
      for (Text* t : ef->_text) {
        if (t) t->SetText(std::to_string(PressedNum));
      }
    }
  };
  auto showPicture = [&] {
    std::shared_ptr<Sprite> picture = Picture(gm.GeoSprites, PressedNum);
    if (Image* image = At(gm.AnswerImage2, k)) {
      image->SetSprite(picture);
      image->SetEnabled(false);
    }
    if (AnswerImageEF* ef = makeEffect(At(gm.AnswerImage, k))) {
      for (Image* image : ef->_image) {
        if (image) image->SetSprite(picture);
      }
    }
  };
  switch (mode) {
    case GameMode::Numbers: showDigit(); break;
    case GameMode::Flash: gm.FlashGeo ? showPicture() : showDigit(); break;
    case GameMode::Geometry: showPicture(); break;
    case GameMode::Place: makeEffect(At(gm.AnserButtons, PressedNum)); break;
    case GameMode::Shape: {
      std::shared_ptr<Sprite> picture = gm.sp ? gm.sp->Load(PressedNum) : nullptr;
      if (gm.ShapeModeImage) {
        gm.ShapeModeImage->SetSprite(picture);
        gm.ShapeModeImage->SetEnabled(false);
      }
      if (AnswerImageEF* ef = makeEffect(At(gm.AnswerImage, k))) {
        for (Image* image : ef->_image) {
          if (image) image->SetSprite(picture);
        }
      }
      break;
    }
    case GameMode::MovementFlash: {
      if (AnswerImageEF* ef = makeEffect(At(gm.AnserButtons, PressedNum))) {
        for (Text* t : ef->_text) {
          if (t) t->SetText(std::to_string(k + 1));
        }
      }
      if (Text* t = At(MoveText, PressedNum)) {
        t->SetText(std::to_string(k + 1));
        t->SetEnabled(false);
      }
      break;
    }
    default: break;
  }
  NumCount += 1;
  SEPlay(1);
}

void ButtonManager::NumDelete() {
  if (!gamemanager) return;
  GameManager& gm = *gamemanager;
  if (NumCount <= 0) {
    SEPlay(12);
    return;
  }
  SEPlay(3);
  // Effects still playing end first: earlier entries show, and the removed
  // one is then reset over what its effect left.
  DestroyEffects();
  NumCount -= 1;
  const int k = NumCount;
  auto cellBack = [&] {
    int cell = InputNumArray[static_cast<size_t>(k)];
    if (GameObject* o = At(gm.AnserButtons, cell)) {
      if (Image* image = o->GetComponent<Image>()) image->SetSprite(gm.defaultAnswerButton);
    }
    InputNumArray[static_cast<size_t>(k)] = -1;
  };
  auto slotBack = [&] {
    if (Image* image = At(gm.AnswerButton2Image, k)) image->SetSprite(gm.defaultAnswerButton);
  };
  auto digitBack = [&] {
    if (Text* t = At(gm.AnswerText2, k)) t->SetText("");
    slotBack();
  };
  auto pictureBack = [&] {
    if (Image* image = At(gm.AnswerImage2, k)) image->SetEnabled(false);
    slotBack();
  };
  switch (gm.gameMode) {
    case GameMode::Place: cellBack(); break;
    case GameMode::MovementFlash:
      if (Text* t = At(MoveText, InputNumArray[static_cast<size_t>(k)])) t->SetText("");
      cellBack();
      break;
    case GameMode::Shape:
      if (gm.ShapeModeImage) gm.ShapeModeImage->SetEnabled(false);
      slotBack();
      break;
    case GameMode::Numbers: digitBack(); break;
    case GameMode::Flash: gm.FlashGeo ? pictureBack() : digitBack(); break;
    case GameMode::Geometry: pictureBack(); break;
    default: break;
  }
  if (static_cast<size_t>(k) < Answer.size()) Answer.erase(static_cast<size_t>(k), 1);
  gm.AnswerText = Answer;
}

void ButtonManager::CheckAnswer() {
  if (!gamemanager) return;
  GameManager& gm = *gamemanager;
  NumCount = 0;
  Answer.clear();
  const int mode = gm.gameMode;
  if (mode == GameMode::Geometry || mode == GameMode::Place || mode == GameMode::MovementFlash ||
      (mode == GameMode::Flash && gm.FlashGeo)) {
    gm.A_number = InputNumArray;
  }
  InputNumArray.assign(static_cast<size_t>(std::max(0, MaxNum)), -1);
  gm.CheckAnswer();
  DestroyEffects();
}

void ButtonManager::DestroyEffects() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("AnswerImageEff")) {
    if (AnswerImageEF* ef = o->GetComponent<AnswerImageEF>()) ef->FinishNow();
    GameObject::Destroy(o);
  }
}

void ButtonManager::MoveTextReset() {
  for (Text* t : MoveText) {
    if (t) t->SetText("");
  }
}

void ButtonManager::CoverAndClear() {
  if (!gamemanager) return;
  if (gamemanager->black) gamemanager->black->SetActive(true);
  for (GameObject** o : {&gamemanager->resultUI, &gamemanager->i_Ui, &gamemanager->gameUI}) {
    if (*o) GameObject::Destroy(*o);
    *o = nullptr;
  }
}

void ButtonManager::AdCheck() {
  if (_ad && _ad->interstitial) _ad->interstitial->Show();
}

void ButtonManager::Retry() {
  AdCheck();
  CoverAndClear();
  if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->name());
}

void ButtonManager::Next() {
  AdCheck();
  if (gamemanager) SceneManager::LoadScene(gamemanager->level + 1);
}

void ButtonManager::GoTitle() {
  AdCheck();
  CoverAndClear();
  SceneManager::LoadScene("Title");
}

void ButtonManager::Quit() {
  if (!gamemanager) return;
  if (gamemanager->gameUI) gamemanager->gameUI->SetActive(false);
  if (gamemanager->QuestionImage) gamemanager->QuestionImage->SetActive(true);
  gamemanager->SetEnabled(false);
}

}  // namespace tv
