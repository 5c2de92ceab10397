// The player's level on the result panel ("Player level 6"), read from the
// record once the panel has scored the level, so that the player sees at once
// whether the next level has opened.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Text;

class PlayerLevelText : public Component {
 public:
  Text* text = nullptr;  // scene

  // Runs on the panel's first frame, after Result's start hook has raised the level.
  void Update() override;
};

}  // namespace tv
