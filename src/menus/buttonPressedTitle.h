// The title screen's press pulse: the button shrinks and grows back, then
// runs the title handler chosen by the action number it was pressed with.
#pragma once

#include "widgets/PressPulseButton.h"

namespace tv {

class TitleUIManger;

class buttonPressedTitle : public PressPulseButton {
 public:
  buttonPressedTitle();

  TitleUIManger* _titleUiManager = nullptr;

  void Start() override;

  void ButtonPressed(int _buttonNum);
  void ChallengePressed(int _buttonNum);

 private:
  void PulseEnded() override;
};

}  // namespace tv
