// Keys are looked up by name on each press, so a button destroyed or hidden
// since the last press is never touched.
#include "play/KeyboardInput.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "play/LevelConfig.h"
#include "play/PauseMenu.h"

namespace tv {

bool KeyboardInput::PressIfOpen(const char* objectName) {
  GameObject* o = GameObject::Find(objectName);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b || !b->IsInteractable()) return false;
  b->Press();
  return true;
}

void KeyboardInput::Update() {
  // The pause dialog stands over the keys.
  if (auto* pause = gameObject()->GetComponent<PauseMenu>(); pause && pause->paused()) return;
  for (SDL_Keycode key : Input::keysDownThisFrame()) {
    int digit = -1;
    if (key >= SDLK_0 && key <= SDLK_9) digit = key - SDLK_0;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) digit = key - SDLK_KP_1 + 1;
    if (key == SDLK_KP_0) digit = 0;
    if (digit >= 0) {
      if (digits) {
        PressIfOpen(("Key" + std::to_string(digit)).c_str());
      } else if (shapeKeys && digit >= 1 && digit <= GameMode::ShapeVariants) {
        PressIfOpen(("Key" + std::to_string(digit - 1)).c_str());
      }
    } else if (key == SDLK_BACKSPACE) {
      PressIfOpen("KeyDelete");
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
      PressIfOpen("NumRoundButton") || PressIfOpen("StartButton") || PressIfOpen("KeyOK");
    } else if (key == SDLK_SPACE) {
      PressIfOpen("NumRoundButton") || PressIfOpen("StartButton");
    }
  }
}

}  // namespace tv
