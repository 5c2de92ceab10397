// Base of the buttons that pulse before their action (the level's and the
// title's): a press starts the pulse with the press sound and keeps the action
// number; the action runs in the frame the pulse ends.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class SESystem;

class PressPulseButton : public Component {
 public:
  float defaultScale = 1;
  float maxScale = 0.9f;
  float scaleSpeed = 2;
  std::int32_t animePhase = 0;
  std::int32_t buttonNum = 0;
  SESystem* _SESystem = nullptr;

  void Update() override;

 protected:
  void BeginPulse(int _buttonNum);
  // The action for buttonNum, once the pulse is over.
  virtual void PulseEnded() = 0;
};

}  // namespace tv
