// Desktop keyboard play beside the mouse: digit keys (1 to 4 for the shape
// keys), Backspace and Enter press the matching on-screen keys, and Enter or
// Space the start and next-round buttons, so both inputs go through the same
// operations.
#pragma once

#include "platform/core/Component.h"

namespace tv {

class Button;

class KeyboardInput : public Component {
 public:
  // Set by the scene: the level enters digits (keys named "Key0" .. "Key9").
  bool digits = false;
  // Set by the scene: a shape level, whose keys "Key0" .. "Key3" take 1 to 4.
  bool shapeKeys = false;

  void Update() override;

 private:
  // Presses the named on-screen button when a player could tap it now.
  static bool PressIfOpen(const char* objectName);
};

}  // namespace tv
