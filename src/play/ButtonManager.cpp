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
#include "platform/ui/Text.h"
#include "play/AnswerImageEF.h"
#include "play/GameModes.h"

namespace tv {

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
  // MaxNum has to be copied first, since it sets the length. The value -1 marks a place without an
  // entry, and the mode is attached once the array has its full size.
  InputNumArray.assign(static_cast<size_t>(std::max(0, MaxNum)), -1);
  gamemanager->mode().Attach(*this);
}

void ButtonManager::SEPlay(int number) {
  if (_SESystem) _SESystem->SEPlay(number);
}

// Stores a key or cell number at the next free place, then lets the mode show it. A full row is
// refused with a sound; before Start, MaxNum and NumCount are both 0, so that test would refuse as
// well.
void ButtonManager::ButtonPressed(int PressedNum) {
  if (!gamemanager) return;
  GameManager& gm = *gamemanager;
  GameManager::Mode& mode = gm.mode();
  if (NumCount >= MaxNum) {
    SEPlay(12);
    return;
  }
  // A cell of a grid is pressed once.
  if (mode.Grid() &&
      std::find(InputNumArray.begin(), InputNumArray.begin() + NumCount, PressedNum) != InputNumArray.begin() + NumCount) {
    // The search stops at NumCount, so a value left beyond the current entries does not block its
    // cell.
    SEPlay(12);
    return;
  }
  // The zero-based place is fixed before NumCount rises: the third press is shown with k = 2 and
  // leaves NumCount at 3.
  const int k = NumCount;
  InputNumArray[static_cast<size_t>(k)] = PressedNum;
  Answer += std::to_string(PressedNum);
  gm.AnswerText = Answer;
  mode.ShowEntry(*this, k, PressedNum);
  NumCount += 1;
  SEPlay(1);
}

AnswerImageEF* ButtonManager::PressEffect(GameObject* parent) {
  if (!answerButtonEffect || !parent) return nullptr;
  GameObject* o = GameObject::Instantiate(*answerButtonEffect, parent);
  // Position and scale are set after parenting, so they are relative to the slot or cell and
  // centre the effect on it.
  o->transform().SetLocalPosition({0, 0, 0});
  o->SetAsFirstSibling();
  o->transform().SetLocalScale({1, 1, 1});
  return o->GetComponent<AnswerImageEF>();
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
  // Lowering the count first makes it the index of the last entry: with three entries, place 2 is
  // taken back.
  NumCount -= 1;
  const int k = NumCount;
  gm.mode().TakeBackEntry(*this, k);
  if (static_cast<size_t>(k) < Answer.size()) Answer.erase(static_cast<size_t>(k), 1);
  gm.AnswerText = Answer;
}

// Reached by confirmation and by the answer timer running out, so the row may be incomplete.
void ButtonManager::CheckAnswer() {
  if (!gamemanager) return;
  GameManager& gm = *gamemanager;
  NumCount = 0;
  Answer.clear();
  // The entries must be handed over before the array is refilled. Pressing 4 and 7 with MaxNum 3
  // passes {4, 7, -1}. The manager's AnswerText is left alone here because judging comes next.
  if (gm.mode().ByKeyNumber()) gm.A_number = InputNumArray;
  InputNumArray.assign(static_cast<size_t>(std::max(0, MaxNum)), -1);
  gm.CheckAnswer();
  DestroyEffects();
}

void ButtonManager::DestroyEffects() {
  for (GameObject* o : GameObject::FindGameObjectsWithTag("AnswerImageEff")) {
    // Finishing comes before destroying, since removal alone would leave the entry under the
    // effect hidden.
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
  // The loop goes over the addresses of the manager's fields so that each one can be nulled after
  // its object is destroyed. After Gameover only resultUI is left of the three.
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
  // The scene is chosen by number, not by name, so the numbering must keep level + 1 as the
  // following level: from level 12 it asks for 13.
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
  // The manager is disabled rather than destroyed, and no scene is loaded, so its round and score
  // fields keep their values.
  gamemanager->SetEnabled(false);
}

}  // namespace tv
