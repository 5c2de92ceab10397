// Answer entry on the object tagged "GameController": the keys' entries, the
// delete key, confirmation, and the ways out of a level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class AnswerImageEF;
class GameManager;
class GameObject;
class SESystem;
class ad;
class Template;
class Text;

class ButtonManager : public Component {
 public:
  ButtonManager();

  const Template* answerButtonEffect = nullptr;
  std::int32_t NumCount = 0;
  std::int32_t MaxNum = 0;
  std::vector<std::int32_t> InputNumArray;
  std::string Answer;
  GameManager* gamemanager = nullptr;
  SESystem* _SESystem = nullptr;
  ad* _ad = nullptr;
  std::vector<Text*> MoveText;

  void Start() override;

  void ButtonPressed(int PressedNum);
  void NumDelete();
  void CheckAnswer();
  void MoveTextReset();
  void Retry();
  void Next();
  void GoTitle();
  void Quit();

  // Starts the press effect of an entry over `parent` (a slot or a cell);
  // nullptr without the effect's template or a place for it.
  AnswerImageEF* PressEffect(GameObject* parent);

 private:
  // Shows the interstitial that `_ad` has loaded, if any, before the level is left.
  void AdCheck();
  void SEPlay(int number);
  void DestroyEffects();
  // Shows `black` and removes the level's panels before leaving.
  void CoverAndClear();
};

}  // namespace tv
