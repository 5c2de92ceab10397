#include "widgets/buttonPressedCommon.h"

#include "base/PressPulse.h"
#include "platform/core/GameObject.h"

namespace tv {

buttonPressedCommon::buttonPressedCommon() { RegisterHandler("ButtonPressed", &buttonPressedCommon::ButtonPressed); }

void buttonPressedCommon::ButtonPressed() { animePhase = 1; }

void buttonPressedCommon::Update() {
  // Unlike the title and level pulses, this one ends exactly at rest.
  if (StepPressPulse(transform(), animePhase, scaleSpeed, maxScale, defaultScale)) {
    transform().SetLocalScale({1, 1, 1});
  }
}

}  // namespace tv
