// The plain press pulse: the button shrinks and grows back, and nothing else.
// Its action is bound to the press beside it and runs at once.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace tv {

class buttonPressedCommon : public Component {
 public:
  buttonPressedCommon();

  float defaultScale = 1;
  float maxScale = 0.9f;
  float scaleSpeed = 2;
  std::int32_t animePhase = 0;

  void Update() override;
  void ButtonPressed();
};

}  // namespace tv
