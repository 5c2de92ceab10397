// Starts the advertising SDK and puts the banner at the bottom of the screen
// when its scene starts. The banner stays; nothing here hides or removes it.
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
