// The title screen's press pulse: the button shrinks and grows back, then
// runs the title handler chosen by the action number it was pressed with.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class SESystem;
class TitleUIManger;

class buttonPressedTitle : public Component {
 public:
  buttonPressedTitle();

  float defaultScale = 1;
  float maxScale = 0.9f;
  float scaleSpeed = 2;
  std::int32_t animePhase = 0;
  std::int32_t buttonNum = 0;
  SESystem* _SESystem = nullptr;
  TitleUIManger* _titleUiManager = nullptr;

  void Start() override;
  void Update() override;

  void ButtonPressed(int _buttonNum);
  void ChallengePressed(int _buttonNum);

 private:
  void RunAction();
};

}  // namespace tv
