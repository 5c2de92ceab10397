// Starts the advertising SDK and puts the banner at the bottom of the screen
// when its scene starts. There is one banner for the whole run: a later start
// loads a fresh request into it instead of adding another.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class GoogleAds : public Component {
 public:
  void Start() override;

 private:
  void RequestBanner();
};

}  // namespace tv
