// Removes its object after `DestroyTime` seconds (short-lived effects).
#pragma once

#include "platform/core/Component.h"

namespace tv {

class destroy : public Component {
 public:
  float DestroyTime = 1;
  void Update() override;
};

}  // namespace tv
