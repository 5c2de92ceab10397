/*
 * Steps the pulse each frame through StepPressPulse, whose true result triggers PulseEnded;
 * without a sound system the press is silent.
 */
#include "widgets/PressPulseButton.h"

#include "audio/SESystem.h"
#include "base/PressPulse.h"

namespace tv {

void PressPulseButton::BeginPulse(int _buttonNum) {
  animePhase = 1;
  buttonNum = _buttonNum;
  if (_SESystem) _SESystem->SEPlay(15);
}

void PressPulseButton::Update() {
  if (StepPressPulse(transform(), animePhase, scaleSpeed, maxScale, defaultScale)) PulseEnded();
}

}  // namespace tv
